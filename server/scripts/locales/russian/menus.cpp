// The captions and texts of menus.
#include "locales/russian/topics.h"

namespace drelkan::russian {
namespace {

// Short captions such as "Back", "Ok" and "Exit" are kept to whole texts on purpose of meaning: as
// a phrase, "Back" would turn "Backpack" into "Назадpack". For the same reason "Back to admin
// help" has a full row instead of relying on "Back". The crafting question is one key with its
// three recipes and line breaks, so a changed recipe needs a change here and in the pieces below.
// Names of functions stay as they are in code; the row for IncrementDay() and LoadTime(nil, true)
// therefore has the same text on both sides.
constexpr Row exact[] = {
    {"Cancel", "Отмена"},
    {"Ok", "ОК"},
    {"Exit", "Выход"},
    {"Back", "Назад"},
    {"Craft more", "Создать ещё"},
    {"Admin help", "Справка администратора"},
    {"Moderator help", "Справка модератора"},
    {"Player help", "Справка игрока"},
    {"Admin help page 1", "Справка администратора, стр. 1"},
    {"Admin help page 2", "Справка администратора, стр. 2"},
    {"Moderator help page 1", "Справка модератора, стр. 1"},
    {"Moderator help page 2", "Справка модератора, стр. 2"},
    {"Custom record help", "Справка по своим записям"},
    {"Back to admin help", "Назад к справке администратора"},
    {"Examples of record creation", "Примеры создания записей"},
    {"Back to record introduction", "Назад к описанию записей"},
    {"Back to examples page", "Назад к примерам"},
    {"Player functions", "Функции игрока"},
    {"World instance functions", "Функции мира"},
    {"logicHandler functions", "Функции logicHandler"},
    {"Global functions", "Глобальные функции"},
    {"IncrementDay() and LoadTime(nil, true)", "IncrementDay() и LoadTime(nil, true)"},
    {"Select a function to run on this player.", "Выберите функцию, которую нужно выполнить для этого игрока."},
    {"Select a function to run on the logicHandler.", "Выберите функцию logicHandler, которую нужно выполнить."},
    {"Select a global function to run.", "Выберите глобальную функцию, которую нужно выполнить."},
    {"What would you like to craft?\nWhite pillow - 1 per 2 folded cloth\nHammock pillow - 15 per 1 bolt of "
     "cloth\nGuarskin drum - 1 per 3 guar hides",
     "Что вы хотите создать?\nБелая подушка - 1 из 2 отрезов ткани\nПодушка для гамака - 15 из 1 рулона ткани\nБарабан "
     "из кожи гуара - 1 из 3 шкур гуара"},
    {"White pillow", "Белая подушка"},
    {"Hammock pillow", "Подушка для гамака"},
    {"Guarskin drum", "Барабан из кожи гуара"},
    {"How many would you like to craft?", "Сколько вы хотите создать?"},
    {"You lack the materials required.", "У вас не хватает материалов."},
    {"Congratulations! The item is now yours", "Поздравляем! Теперь этот предмет ваш"},
    {"Congratulations! The items are now yours", "Поздравляем! Теперь эти предметы ваши"},
    {"Pick one of the following examples.", "Выберите один из примеров."},
    {"Create a new NPC entirely from scratch", "Создать нового NPC с нуля"},
    {"Create a new NPC using another as a starting point", "Создать нового NPC на основе другого"},
    {"Replace an existing NPC with one created from scratch", "Заменить существующего NPC созданным с нуля"},
    {"Replace an existing NPC with a modified version of itself", "Заменить существующего NPC его изменённой версией"},
    {"Replace an existing creature with another existing creature", "Заменить одно существо другим"},
    {"Create a new enchantment entirely from scratch", "Создать новое зачарование с нуля"},
    {"Create a new armor item entirely from scratch", "Создать новый доспех с нуля"},
    {"Create a new book entirely from scratch", "Создать новую книгу с нуля"},
    {"Create a new clothing item entirely from scratch", "Создать новый предмет одежды с нуля"},
    {"Create a new miscellaneous item entirely from scratch", "Создать новый прочий предмет с нуля"},
    {"Create a new weapon entirely from scratch", "Создать новое оружие с нуля"},
};

// A recipe is split into its item and its price, since a colour code may stand between them:
// "White pillow" and " - 1 per 2 folded cloth" give "Белая подушка" and " - 1 из 2 отрезов ткани".
// The amounts are part of the keys, so " - 1 per 4 folded cloth" would stay English. The date
// pieces leave room for the values: "The world's current year: 427\nIts current month: 7" becomes
// "Текущий год в мире: 427\nТекущий месяц: 7". Month and day begin with the line break that ends
// the value before them, and their translations must begin with it too.
constexpr Row phrases[] = {
    // The menus show these with colour codes, so that no whole text equals them.
    {"Select a function to run on this player.", "Выберите функцию, которую нужно выполнить для этого игрока."},
    {"Select a function to run on the logicHandler.", "Выберите функцию logicHandler, которую нужно выполнить."},
    {"Select a global function to run.", "Выберите глобальную функцию, которую нужно выполнить."},
    {"Pick one of the following examples.", "Выберите один из примеров."},
    {"What would you like to craft?", "Что вы хотите создать?"},
    {"White pillow", "Белая подушка"},
    {"Hammock pillow", "Подушка для гамака"},
    {"Guarskin drum", "Барабан из кожи гуара"},
    {" - 1 per 2 folded cloth", " - 1 из 2 отрезов ткани"},
    {" - 15 per 1 bolt of cloth", " - 15 из 1 рулона ткани"},
    {" - 1 per 3 guar hides", " - 1 из 3 шкур гуара"},
    {"Welcome to the example menus, ", "Добро пожаловать в примеры меню, "},
    {"This is an example of an advanced menu. Use it as a starting point for your own.",
     "Это пример сложного меню. Возьмите его за основу для своего."},
    {"Select the kind of functions that you want to run.", "Выберите, какие функции вы хотите выполнить."},
    {"The world's current year: ", "Текущий год в мире: "},
    {"\nIts current month: ", "\nТекущий месяц: "},
    {"\nIts current day: ", "\nТекущий день: "},
    {"Select a function to run on the world instance.", "Выберите функцию мира, которую нужно выполнить."},
};

}  // namespace

// Both tables are needed, as the same menu text can arrive plain or coloured: the plain one equals
// a row of `exact`, the coloured one is translated through its pieces. A text that is in both
// should be changed in both, or the two forms will differ.
constinit const Topic menus{.exact = exact, .phrases = phrases};

}  // namespace drelkan::russian
