#pragma once
// Every topic that a program of the product opens in the manual: the main
// window's context help, the help keys of its controls and dialogs, the
// full-screen windows and the start-up. The help file has one page per
// topic, named after it with ".htm"; the build and the tests check that.

namespace modHelp {

inline constexpr const char* HelpTopics[] = {
    // Start-up, menus and the welcome bar.
    "start", "welcome", "intro4",
    // Context help of the main window (F1).
    "usage_lib_view", "usage_lib_edit", "usage_deletealb", "usage_renamealb", "usage_alb_edit",
    "usage_alb_photos", "usage_edit_cut", "usage_alb_view", "usage_welcome",
    // Help keys of the main window's controls ("usage_" and the key).
    "usage_alb_photos_edit", "usage_alb_photos_editvid", "usage_alb_photos_props", "usage_editfldobjs",
    "usage_photocptfont", "usage_edit_funimsettings", "usage_edit_vidauto", "usage_autoshow2",
    "usage_edit_animation", "usage_edit_titlefmt", "usage_edit_funimation", "usage_setphototitle",
    // The full-screen windows and their tool windows.
    "usage_show", "usage_show_edittext", "usage_pageview", "usage_show_cut", "usage_show_zoom",
    "usage_edit_autoshow",
    // Dialogs.
    "usage_newalb", "usage_edit_turn", "usage_titlefont", "usage_editshelves", "usage_settings",
    "usage_edit_sound", "usage_edit_sound_cut", "usage_addfromcam", "usage_camnotfound", "usage_addfromfld",
    "usage_tidyphotofld", "usage_photofld", "usage_saveas", "usage_saveas_2", "usage_saveas_3",
    "usage_replacephoto", "usage_addsound", "usage_addphotos", "usage_edit_bright", "usage_store_settings",
    "usage_storeedits", "usage_albsettings", "usage_visual", "usage_edit_cutmultiple"};

} // namespace modHelp
