// The answers of /storerecord and /createrecord. Types and settings keep the names under which they are typed.
#include "locales/russian/topics.h"

namespace drelkan::russian {
namespace {

// Each key is a complete message with its final line break; a text that differs in one byte is not
// found here. Literals side by side are joined by the compiler, so the row about creatures has one
// English key, split only to fit the line. The names of commands and settings stay as they are in
// the Russian, since players type them.
constexpr Row exact[] = {
    {"Please provide the minimum number of arguments required.\n", "Укажите все обязательные аргументы.\n"},
    {"Please use either 0/1 or female/male as the gender input.\n", "Укажите пол как 0/1 или female/male.\n"},
    {"Please use a numerical value for the effect ID.\n", "ID эффекта должен быть числом.\n"},
    {"Please use a numerical value for the part type.\n", "Тип части должен быть числом.\n"},
    {"You have already reached the cap of 4 effects on an ingredient record.\n",
     "У ингредиента не может быть больше 4 эффектов.\n"},
    {"This command does not take more than 1 argument. Did you mean to use /storerecord instead?\n",
     "Эта команда принимает только один аргумент. Возможно, вам нужна /storerecord?\n"},
    {"As of now, you cannot create creatures from scratch because of how many different settings need to be "
     "implemented for them. Please use a baseId for your creature instead.\n",
     "Создать существо с нуля пока нельзя: у него слишком много параметров. Укажите для него baseId.\n"},
};

// The last key is partly Russian because it works on the result of a rule. Record type X is
// invalid. Please use one of the following valid types instead: armor, book gives [B] the words
// valid types instead: armor, book. The rule puts them after вариантов: and this row then removes
// the English words in between. Its key therefore has to change together with the Russian of that
// rule, and phrases have to be replaced after the rules. The rows that end in a space are followed
// by a value, which is left as it is.
constexpr Row phrases[] = {
    {"Your record has now been saved as a generated record that will be deleted when no longer used.\n",
     "Запись сохранена как сгенерированная и будет удалена, когда перестанет использоваться.\n"},
    {"Your record has now been saved as a permanent record that you'll have to remove manually when you no longer need "
     "it.\n",
     "Запись сохранена как постоянная: когда она станет не нужна, её придётся удалить вручную.\n"},
    {"Your record has been created as a generated record that will be deleted when no longer used.\n",
     "Запись создана как сгенерированная и будет удалена, когда перестанет использоваться.\n"},
    {"Your record has been created as a permanent record that you'll have to remove manually when you no longer need "
     "it.\n",
     "Запись создана как постоянная: когда она станет не нужна, её придётся удалить вручную.\n"},
    {"To use it, create an armor, book, clothing or weapon record with an enchantmentId of ",
     "Чтобы использовать её, создайте запись доспеха, книги, одежды или оружия с enchantmentId "},
    {"You can spawn an instance of it using /spawnat ", "Призвать экземпляр можно командой /spawnat "},
    {"You can place an instance of it using /placeat ", "Разместить экземпляр можно командой /placeat "},
    // The rule for an invalid record type captures these words together with the list.
    {"вариантов: valid types instead: ", "вариантов: "},
};

// A template has to cover the whole message, so a final line break or full stop is part of it. [A]
// ends at the first place from which the rest can match: in a list of stored values it stops
// before the first colon and line break that follow the type, and [B] takes all the remaining
// lines. The Russian may use the marks in another order, as the row on invalid settings does with
// [B] before [A]. A mark that the English lacks would insert nothing.
constexpr Row templates[] = {
    {"Storing [A] with value [B]\n", "Сохранено: [A] = [B]\n"},
    {"[A] is not a valid setting for [B] records. Try one of these:\n[C]",
     "У записей типа [B] нет параметра [A]. Допустимые параметры:\n[C]"},
    {"[A] is not a valid addition type for [B] records.\n", "В записи типа [B] нельзя добавить [A].\n"},
    {"Please use a valid numerical value as the input for [A]\n", "Укажите для [A] число.\n"},
    {"Please use two valid numerical values as the input for [A]\n", "Укажите для [A] два числа.\n"},
    {"Please use three valid numerical values between 0 and 255 as the input for [A]\n",
     "Укажите для [A] три числа от 0 до 255.\n"},
    {"Please use a valid boolean as the input for [A]\n", "Укажите для [A] true или false.\n"},
    {"You have no values stored for a record of type [A].", "Для записи типа [A] ничего не сохранено."},
    {"You have the current values stored for a record of type [A]:\n[B]",
     "Сохранённые значения для записи типа [A]:\n[B]"},
    {"You cannot create a record of type [A] because it is missing the following required settings: [B]",
     "Нельзя создать запись типа [A]: не заданы обязательные параметры [B]"},
    {"Records of type [A] require at least 1 effect.\n", "Записи типа [A] нужен хотя бы один эффект.\n"},
    {"You cannot use a generated enchantment record ([A]) with a permanent record ([B]).\n",
     "Сгенерированное зачарование ([A]) нельзя использовать в постоянной записи ([B]).\n"},
    {"The generated enchantment record ([A]) you are trying to use for this [B] record does not exist.\n",
     "Сгенерированного зачарования ([A]), указанного в этой записи типа [B], не существует.\n"},
    {"This server has no record store for type [A].\n", "На этом сервере нет хранилища записей типа [A].\n"},
    {"[A] is defaulting to [B] for this record.\n", "[A] этой записи получает значение по умолчанию: [B].\n"},
};

}  // namespace

// The table is called templates because a second rules in the unnamed namespace would make that
// name ambiguous with the general rules that topics.h declares. Designators have to follow the
// order of the members in Topic. The templates come after the general rules in the finished list,
// so a general rule that fits the same text is met first.
constinit const Topic recordBuilder{.exact = exact, .phrases = phrases, .rules = templates};

}  // namespace drelkan::russian
