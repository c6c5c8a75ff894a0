/*
 * Builds three popup menus out of member objects: a root takes the form as its parent, an entry
 * takes its root. The constructor in frmEmpty.cpp attaches the commands, and Form_Load then adds
 * key names to some captions, so a caption given here may be just the first part of what the user
 * sees. frmMain loads the form in its Form_Load, pops up mnuTitleContext on a right click and
 * unloads the form when it closes.
 */
#pragma once
// The viewer's hidden menu window: the show's menu, the title page's menu
// and the page view's menu. Each entry calls one command of the main
// window, the show or the page view. It is loaded with the main window and
// never shown.

#include "platform/forms/Form.h"
#include "platform/forms/Menu.h"

namespace viewer {

// Members are constructed in the order they are declared, so a root has to stand above its
// entries; otherwise they would be given a parent that does not exist yet.
class frmEmpty : public forms::Form {
public:
    frmEmpty();

    using Menu = forms::Menu;

    Menu mnuPresContext{this, QStringLiteral("mnuPresContext")};
    // The ampersand marks the letter that picks the entry by keyboard, here the u.
    Menu mnuEndFunimation{&mnuPresContext, QStringLiteral("Da&ueranimation beenden")};
    Menu mnuPresNext{&mnuPresContext, QStringLiteral("&Nächstes Bild")};
    Menu mnuPresPrev{&mnuPresContext, QStringLiteral("&Vorheriges Bild")};
    // A caption of a single hyphen makes a separator line, so it needs no command.
    Menu s1{&mnuPresContext, QStringLiteral("-")};
    Menu mnuShowPresModeShow{&mnuPresContext, QStringLiteral("&Album-Show")};
    Menu mnuShowPresMode2Pages{&mnuPresContext, QStringLiteral("Seitenansicht (&Zwei Seiten)")};
    Menu mnuShowPresMode1Page{&mnuPresContext, QStringLiteral("Seitenansicht (&Eine Seite)")};
    Menu mnuPresContextS4{&mnuPresContext, QStringLiteral("-")};
    Menu mnuAutoShow{&mnuPresContext, QStringLiteral("&AutoShow")};
    Menu s2{&mnuPresContext, QStringLiteral("-")};
    Menu mnuEndShow{&mnuPresContext, QStringLiteral("&Album beenden")};

    Menu mnuTitleContext{this, QStringLiteral("mnuTitleContext")};
    // frmMain passes this entry to PopupMenu as the menu's default one.
    Menu mnuFirstPic{&mnuTitleContext, QStringLiteral("&Erstes Bild")};
    Menu mnuLastPic{&mnuTitleContext, QStringLiteral("&Letztes Bild")};
    Menu s3{&mnuTitleContext, QStringLiteral("-")};
    // In this menu and in the page view's, all three mode entries have a command, unlike in the
    // show's menu.
    Menu mnuTitlePresModeShow{&mnuTitleContext, QStringLiteral("&Album-Show")};
    Menu mnuTitlePresMode2Pages{&mnuTitleContext, QStringLiteral("Seitenansicht (&Zwei Seiten)")};
    Menu mnuTitlePresMode1Page{&mnuTitleContext, QStringLiteral("Seitenansicht (&Eine Seite)")};
    Menu mnuTitleS2{&mnuTitleContext, QStringLiteral("-")};
    Menu mnuEndAlbum{&mnuTitleContext, QStringLiteral("&Album beenden")};

    Menu PageViewMenu{this, QStringLiteral("mnuPageView")};
    Menu mnuNextPage1{&PageViewMenu, QStringLiteral("&Nächste Seite")};
    Menu mnuPrevPage1{&PageViewMenu, QStringLiteral("&Vorherige Seite")};
    Menu mnuPageViewS1{&PageViewMenu, QStringLiteral("-")};
    Menu mnuPageViewPresModeShow{&PageViewMenu, QStringLiteral("&Album-Show")};
    Menu mnuPageViewPresMode2Pages{&PageViewMenu, QStringLiteral("Seitenansicht (&Zwei Seiten)")};
    Menu mnuPageViewPresMode1Page{&PageViewMenu, QStringLiteral("Seitenansicht (&Eine Seite)")};
    Menu mnuPageViewS2{&PageViewMenu, QStringLiteral("-")};
    Menu mnuPageViewEnd{&PageViewMenu, QStringLiteral("Album &schließen")};

    void Form_Load() override;
};

} // namespace viewer
