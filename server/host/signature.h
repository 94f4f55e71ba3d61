// Turns the (type, name) pairs of a line in host/functions into the two lists that C++ wants:
//
//   VANTOR_PARAMETERS((Pid, pid), (double, value))   Pid pid, double value
//   VANTOR_ARGUMENTS((Pid, pid), (double, value))    pid, value
//
// Both take from no pair up to twelve.
#pragma once

#define VANTOR_PARAMETERS(...) __VA_OPT__(VANTOR_EACH_12(VANTOR_PARAMETER, __VA_ARGS__, ))
#define VANTOR_ARGUMENTS(...) __VA_OPT__(VANTOR_EACH_12(VANTOR_ARGUMENT, __VA_ARGS__, ))

#define VANTOR_PARAMETER(Type, name) Type name
#define VANTOR_ARGUMENT(Type, name) name

// The list ends in a comma, so that the last step still has an (empty) argument for its `...`.
#define VANTOR_EACH_12(apply, pair, ...) apply pair __VA_OPT__(, VANTOR_EACH_11(apply, __VA_ARGS__))
#define VANTOR_EACH_11(apply, pair, ...) apply pair __VA_OPT__(, VANTOR_EACH_10(apply, __VA_ARGS__))
#define VANTOR_EACH_10(apply, pair, ...) apply pair __VA_OPT__(, VANTOR_EACH_9(apply, __VA_ARGS__))
#define VANTOR_EACH_9(apply, pair, ...) apply pair __VA_OPT__(, VANTOR_EACH_8(apply, __VA_ARGS__))
#define VANTOR_EACH_8(apply, pair, ...) apply pair __VA_OPT__(, VANTOR_EACH_7(apply, __VA_ARGS__))
#define VANTOR_EACH_7(apply, pair, ...) apply pair __VA_OPT__(, VANTOR_EACH_6(apply, __VA_ARGS__))
#define VANTOR_EACH_6(apply, pair, ...) apply pair __VA_OPT__(, VANTOR_EACH_5(apply, __VA_ARGS__))
#define VANTOR_EACH_5(apply, pair, ...) apply pair __VA_OPT__(, VANTOR_EACH_4(apply, __VA_ARGS__))
#define VANTOR_EACH_4(apply, pair, ...) apply pair __VA_OPT__(, VANTOR_EACH_3(apply, __VA_ARGS__))
#define VANTOR_EACH_3(apply, pair, ...) apply pair __VA_OPT__(, VANTOR_EACH_2(apply, __VA_ARGS__))
#define VANTOR_EACH_2(apply, pair, ...) apply pair __VA_OPT__(, VANTOR_EACH_1(apply, __VA_ARGS__))
#define VANTOR_EACH_1(apply, pair, nothing) apply pair
