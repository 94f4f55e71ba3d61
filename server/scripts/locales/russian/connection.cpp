// Joining, logging in and being sent away.
#include "locales/russian/topics.h"

namespace drelkan::russian {
namespace {

// Neighbouring string literals join into one, so the long warning is a single key, and the blank
// before each closing quote keeps its words apart. The comma alone separates the English from the
// Russian.
constexpr Row exact[] = {
    {"Enter your password:", "Введите пароль:"},
    {"Create new password:", "Создайте новый пароль:"},
    {"Warning: there is no guarantee that your password will be stored securely on any game server, so you should use "
     "a unique one for each server.",
     "Внимание: ни один игровой сервер не гарантирует надёжного хранения пароля, поэтому используйте для каждого "
     "сервера отдельный пароль."},
    {"Incorrect password!\n", "Неверный пароль!\n"},
    {"Password can not be empty\n", "Пароль не может быть пустым.\n"},
    {"You have successfully logged in.\n", "Вы успешно вошли в систему.\n"},
    {"You have successfully registered.\n", "Вы успешно зарегистрировались.\n"},
};

// The login and registration texts also stand in `exact`; here they are found inside a longer
// text. "A has been kicked because this server allows a maximum of 3 clients from the same IP
// address.\n" takes two rows, and the 3 between them is kept.
constexpr Row phrases[] = {
    {"You have successfully logged in.\n", "Вы успешно вошли в систему.\n"},
    {"You have successfully registered.\n", "Вы успешно зарегистрировались.\n"},
    {" has joined the server", " подключился к серверу"},
    {" has left the server", " покинул сервер"},
    {" has been kicked because this server allows a maximum of ", " отключён, так как сервер допускает не более "},
    {" clients from the same IP address.\n", " клиентов с одного IP-адреса.\n"},
    {", from the same IP address as ", ", с того же IP-адреса, что и "},
    {" joined and tried to use a disallowed name.\n", " попытался войти под запрещённым именем.\n"},
    {" joined and tried to use an existing player's name.\n",
     " попытался войти под именем игрока, который уже в сети.\n"},
    {" has been kicked for using the console despite not having the permission to do so.\n",
     " отключён за использование консоли без разрешения.\n"},
};

}  // namespace

// Stands outside the unnamed namespace, which lets each topic reuse the names `exact` and
// `phrases` without a clash.
constinit const Topic connection{.exact = exact, .phrases = phrases};

}  // namespace drelkan::russian
