/*
 * Binds the routine names used by the main window's template to the hero page's handlers,
 * registering one lambda per name with platform::RegisterRoutine. Handlers without a parameter
 * ignore the event's arguments, and those with one get args[0]. Each category button's lambda
 * carries that button's record field, so the single OnCategoryClicked serves all ten buttons.
 */
#include "catalogue/hero_page_routines.h"

#include "catalogue/hero_list.h"
#include "catalogue/hero_search.h"
#include "catalogue/hero_selection.h"
#include "catalogue/skin_panel.h"
#include "platform/ui/controls.h"

namespace catalogue {

namespace {

void Bind(const platform::Text& name, void (*routine)()) {
    platform::RegisterRoutine(name, [routine](const platform::EventArgs&) { routine(); });
}

// Handlers that take the event's first argument: an item number, a key code or a focus change.
void BindWithArgument(const platform::Text& name, void (*routine)(int)) {
    // args[0] is read with no size check, so each event bound through here must supply at least
    // one argument.
    platform::RegisterRoutine(name, [routine](const platform::EventArgs& args) { routine(args[0]); });
}

} // namespace

void RegisterHeroPageRoutines() {
    Bind("OnAllHeroesClicked", OnAllHeroesClicked);
    Bind("OnSearchButtonClicked", OnSearchButtonClicked);
    BindWithArgument("OnSearchBoxKey", OnSearchBoxKey);
    BindWithArgument("OnSearchBoxFocus", OnSearchBoxFocus);
    for (const CategoryButton& button : CategoryButtons)
        platform::RegisterRoutine(
            button.routine, [field = button.field](const platform::EventArgs&) { OnCategoryClicked(field); });
    BindWithArgument("OnHeroClicked", OnHeroClicked);
    BindWithArgument("OnWeeklyFreeHeroClicked", OnWeeklyFreeHeroClicked);
    BindWithArgument("OnSkinClicked", OnSkinClicked);
    Bind("OnSkinPanelHandleClicked", OnSkinPanelHandleClicked);
    Bind("SlideSkinPanelIn", SlideSkinPanelIn);
    Bind("SlideSkinPanelOut", SlideSkinPanelOut);
}

} // namespace catalogue
