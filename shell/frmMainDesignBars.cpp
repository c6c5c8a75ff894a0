// The design bars of the main window: the design description
// designs/default.dgn is read into the window's design objects and picture,
// every bar gets its background and skin, and the title, welcome, list and
// library bars are filled with their objects.
//
// Rules every bar handler of the window follows: action keys are compared in
// lower case; ItmMouseDown acts for the left button only; a BeforeItmClick
// that pops up a menu under its object sets NoDraw, and the matching ItmClick
// redraws the object.
//
// A design file that lacks an object, cannot be read or names a missing
// picture does not stop anything: a missing object leaves its place on the
// bar empty, a missing picture leaves the bars undrawn.

#include "core/CStructuredFile.h"
#include "core/modKorviGlobals.h"
#include "library/LibraryPage.h"
#include "platform/sys/Convert.h"
#include "shell/frmMain.h"

#include <algorithm>

using namespace modKorvi;

// ------------------------------------------------------------------ design objects

std::shared_ptr<DesignObjectSrc> frmMain::DesignObjectCollection::Item(const QString& Name) const
{
    // Linear search that ignores case, so "titlebg" finds "TitleBG". The null result for an
    // unknown name is passed on to the bars as it is.
    for (const auto& [name, object] : objects_)
        if (name.compare(Name, Qt::CaseInsensitive) == 0)
            return object;
    return nullptr;
}

bool frmMain::DesignObjectCollection::Add(const QString& Name, std::shared_ptr<DesignObjectSrc> Object)
{
    // The first object of a name wins; a later one is dropped and the caller gets false.
    if (Exists(Name))
        return false;
    objects_.emplace_back(Name, std::move(Object));
    return true;
}

QStringList frmMain::DesignObjectCollection::Names() const
{
    // The names come out in the order in which they were added.
    QStringList names;
    for (const auto& entry : objects_)
        names.append(entry.first);
    return names;
}

namespace {

// Every value except exactly "NO" means yes.
bool DesignFlag(const CStructuredFileGroup& group, const QString& key)
{
    // The comparison is case-sensitive: "NO" or a missing key gives false, while "no" gives true.
    return group.GetValue(key, QStringLiteral("NO")) != QLatin1String("NO");
}

// A whole number of the design file: the leading number of the text, kept
// within a picture's reach so that no position sum can overflow.
int32_t DesignNumber(const CStructuredFileGroup& group, const QString& key)
{
    constexpr double limit = 32767;
    // The clamp comes before the conversion to a whole number, so a huge value never reaches CLng.
    // For example, 40000 becomes 32767 and -50000 becomes -32767.
    return sys::CLng(std::clamp(sys::Val(group.GetValue(key, QStringLiteral("0"))), -limit, limit));
}

// Builds one object from its group. A key that is absent counts as "NO" or 0, so an incomplete
// group still yields an object.
std::shared_ptr<DesignObjectSrc> ReadDesignObject(const CStructuredFileGroup& group)
{
    auto object = std::make_shared<DesignObjectSrc>();
    object->Clickable = DesignFlag(group, QStringLiteral("Clickable"));
    object->MouseOverable = DesignFlag(group, QStringLiteral("Hover"));
    object->DestLeft = DesignNumber(group, QStringLiteral("DestLeft"));
    object->DestTop = DesignNumber(group, QStringLiteral("DestTop"));
    object->Width = DesignNumber(group, QStringLiteral("Width"));
    object->Height = DesignNumber(group, QStringLiteral("Height"));
    // The source positions are numbered from 1, read from Left1 and Top1 up to Left4 and Top4.
    // Width and Height are read once and are shared by the four states.
    for (int32_t state = 1; state <= 4; ++state) {
        object->SetLeft(state, DesignNumber(group, QStringLiteral("Left%1").arg(state)));
        object->SetTop(state, DesignNumber(group, QStringLiteral("Top%1").arg(state)));
    }
    return object;
}

} // namespace

// ------------------------------------------------------------------ loading

void frmMain::LoadDesignBars()
{
    TitleBar.hwnd().SetHeight(30);
    // Starts from an empty collection, because Add refuses names that exist and a second load
    // would otherwise keep the old objects.
    DesignObjects = DesignObjectCollection();
    // The new picture surface replaces the previous one, so the SrcDC of the bars has to be set
    // again further down.
    DesignSrc = std::make_unique<COffScreenDC>();
    // The handlers are bound before the bars are filled; each one repositions and redraws its own
    // bar.
    TitleBar.Resize = [this] { TitleBar_Resize(); };
    WelcomeBar.Resize = [this] { WelcomeBar_Resize(); };
    EditBar.Resize = [this] { EditBar_Resize(); };
    AlbEditBar.Resize = [this] { AlbEditBar_Resize(); };
    dbEditLeft.Resize = [this] { dbEditLeft_Resize(); };
    dbEditBottom.Resize = [this] { dbEditBottom_Resize(); };
    dbList.Resize = [this] { dbList_Resize(); };

    // A missing or damaged file is reported by the structured file itself
    // and leaves what could be read.
    CStructuredFile design;
    design.FileName = AppPath + QStringLiteral("designs/default.dgn");
    design.Load();

    // With nothing read, this block is skipped and the lookups below return null, but the rest of
    // the setup still runs.
    if (design.Items().Count() > 0) {
        const auto header = design.Items().Item(QStringLiteral("Header"));
        // IsGroup has to be checked before the static_cast, which does no check of its own. The
        // same holds for the Objects entry and its items.
        if (header && header->IsGroup()) {
            const auto& group = static_cast<const CStructuredFileGroup&>(*header);
            QString graphics = group.GetValue(QStringLiteral("Graphics"), QStringLiteral("default.kxg"));
            // The picture lies in the designs folder; a name that leads out of it is not taken.
            graphics.replace(QLatin1Char('\\'), QLatin1Char('/'));
            // Backslashes are already slashes here, so "..\x.kxg" is split into ".." and "x.kxg"
            // and rejected. Whole path parts are compared, so "a..b.kxg" is still accepted. A
            // rejected name skips LoadPicture.
            if (!graphics.startsWith(QLatin1Char('/')) &&
                !graphics.split(QLatin1Char('/')).contains(QStringLiteral("..")))
                DesignSrc->LoadPicture(AnyForm(), AppPath + QStringLiteral("designs/") + graphics);
        }
        const auto objects = design.Items().Item(QStringLiteral("Objects"));
        if (objects && objects->IsGroup()) {
            for (const auto& item : static_cast<const CStructuredFileGroup&>(*objects).Items) {
                // Empty entries and plain values among the objects are passed over.
                if (!item || !item->IsGroup())
                    continue;
                const auto& group = static_cast<const CStructuredFileGroup&>(*item);
                // The result of Add is ignored, so a repeated group name silently keeps the first
                // definition.
                DesignObjects.Add(group.GroupName, ReadDesignObject(group));
            }
        }
    }

    // The backgrounds are looked up after the reading loop, since the collection is filled there.
    // A name that was not found gives a null background.
    WelcomeBar.Background = DesignObjects.Item(QStringLiteral("WelcomeBG"));
    EditBar.Background = DesignObjects.Item(QStringLiteral("BarBG"));
    dbEditLeft.Background = DesignObjects.Item(QStringLiteral("EditLeftBG"));
    dbEditBottom.Background = DesignObjects.Item(QStringLiteral("EditBottomBG"));
    TitleBar.Background = DesignObjects.Item(QStringLiteral("TitleBG"));
    AlbEditBar.Background = DesignObjects.Item(QStringLiteral("AlbEditBG"));
    dbList.Background = DesignObjects.Item(QStringLiteral("ListSettingsBG"));

    // All seven bars draw from the one surface owned by DesignSrc, which must therefore outlive
    // their use of the handle.
    for (DesignBar* bar :
         {&TitleBar, &AlbEditBar, &WelcomeBar, &EditBar, &dbEditBottom, &dbEditLeft, &dbList})
        bar->SrcDC = DesignSrc->hdc();

    // These two bars can be filled at once. The title and library bars depend on the page or mode
    // and are filled by SetTitleBarItems and SetLibraryBarItems, which are not called here.
    SetWelcomeBarItems();
    SetListBarItems();
}

// ------------------------------------------------------------------ the four bars filled here

void frmMain::SetWelcomeBarItems()
{
    // The bar keeps its position and gets a fixed size of 800 by 330.
    WelcomeBar.hwnd().Move(WelcomeBar.hwnd().Left(), WelcomeBar.hwnd().Top(), 800, 330);
    // The font is copied from chkShowAgain, so the bar's text matches that control.
    WelcomeBar.SetFont(chkShowAgain.FontName(), chkShowAgain.FontSize(), chkShowAgain.FontBold(),
                       chkShowAgain.FontItalic());
    // InitObjects sets the number of places and has to come before the SetObj calls, whose indexes
    // run from 1 to that number.
    WelcomeBar.InitObjects(12, false);
    // Places 1 to 6 take WelcomeBG1 to WelcomeBG6. Like the two after them they get no action key;
    // places 9 to 12 do.
    for (int32_t i = 1; i <= 6; ++i)
        WelcomeBar.SetObj(i, DesignObjects.Item(QStringLiteral("WelcomeBG%1").arg(i)));
    WelcomeBar.SetObj(7, DesignObjects.Item(QStringLiteral("WBTip")));
    WelcomeBar.SetObj(8, DesignObjects.Item(QStringLiteral("WBMode")));
    WelcomeBar.SetObj(9, DesignObjects.Item(QStringLiteral("WBView")), QStringLiteral("ViewMode"));
    WelcomeBar.SetObj(10, DesignObjects.Item(QStringLiteral("WBEdit")), QStringLiteral("EditMode"));
    WelcomeBar.SetObj(11, DesignObjects.Item(QStringLiteral("WBIntro")), QStringLiteral("Intro"));
    WelcomeBar.SetObj(12, DesignObjects.Item(QStringLiteral("WBWeb")), QStringLiteral("Web"));
    WelcomeBar_Resize();
}

// Fills the bar from SelPage and EditMode as they are now, so it has to run again when either
// changes.
void frmMain::SetTitleBarItems()
{
    const int32_t page = SelPage;
    // For another page number the bar is not set up anew, and the objects it already has stay in
    // places 4 and 5.
    if (page >= 0 && page <= 3) {
        TitleBar.InitObjects(7, false);
        // Page 3 uses action keys of its own, ending in "Welc", and marks neither mode as current.
        // On pages 0 to 2 exactly one of the two objects gets true as its last argument, and its
        // tooltip says that this mode is active.
        if (page == 3) {
            TitleBar.SetObj(4, DesignObjects.Item(QStringLiteral("TBEdit")), QStringLiteral("EditModeWelc"),
                            QStringLiteral("In den Bearbeitungsmodus wechseln (F6)"), false);
            TitleBar.SetObj(5, DesignObjects.Item(QStringLiteral("TBView")), QStringLiteral("ViewModeWelc"),
                            QStringLiteral("In den Betrachtungsmodus wechseln (F5)"), false);
        } else {
            TitleBar.SetObj(4, DesignObjects.Item(QStringLiteral("TBEdit")), QStringLiteral("EditMode"),
                            EditMode ? QStringLiteral("Sie befinden sich gerade im Bearbeitungsmodus")
                                     : QStringLiteral("In den Bearbeitungsmodus wechseln (F6)"),
                            EditMode);
            TitleBar.SetObj(5, DesignObjects.Item(QStringLiteral("TBView")), QStringLiteral("ViewMode"),
                            EditMode ? QStringLiteral("In den Betrachtungsmodus wechseln (F5)")
                                     : QStringLiteral("Sie befinden sich gerade im Betrachtungsmodus"),
                            !EditMode);
        }
    }
    // Guards against a bar that was never set up with seven places, which can happen when the page
    // lies outside 0 to 3.
    if (TitleBar.ObjCount() >= 7) {
        TitleBar.SetObj(7, DesignObjects.Item(QStringLiteral("TBMinimize")), QStringLiteral("Minimize"),
                        QStringLiteral("Fenster minimieren"));
        TitleBar.SetObj(6, DesignObjects.Item(QStringLiteral("TBBubble")), QStringLiteral("ShowBubbles"),
                        QStringLiteral("Sprechblasen einblenden"));
        TitleBar.SetObj(3, DesignObjects.Item(QStringLiteral("TBMenu")), QStringLiteral("Menu"),
                        QStringLiteral("Menü"));
        // Place 2 changes its meaning: on pages 1 and 2 it returns to the library, elsewhere it
        // quits the program.
        if (page == 1 || page == 2)
            TitleBar.SetObj(2, DesignObjects.Item(QStringLiteral("TBLibrary")), QStringLiteral("Library"),
                            QStringLiteral("Album schließen und zur Bibliothek zurückkehren (Strg+F4)"));
        else
            TitleBar.SetObj(2, DesignObjects.Item(QStringLiteral("TBQuit")), QStringLiteral("Quit"),
                            QStringLiteral("Tesmo Korvi beenden (Alt+F4)"));
        TitleBar.SetObj(1, DesignObjects.Item(QStringLiteral("AppTitle")));
    }
    TitleBar_Resize();
}

// UseSimplePhotoList is passed straight to one object and negated to the other, so exactly one is
// marked. The bar must be filled again after the flag changes.
void frmMain::SetListBarItems()
{
    dbList.InitObjects(2, false);
    dbList.SetObj(1, DesignObjects.Item(QStringLiteral("ListSimple")), QStringLiteral("Simple"),
                  QStringLiteral(" Einfache Ansicht "), UseSimplePhotoList);
    dbList.SetObj(2, DesignObjects.Item(QStringLiteral("ListExtended")), QStringLiteral("Extended"),
                  QStringLiteral(" Erweiterte Ansicht "), !UseSimplePhotoList);
    dbList_Resize();
}

void frmMain::SetLibraryBarItems()
{
    // Rename mode is tested first and would win if both modes were set. Each branch calls
    // InitObjects with its own count, because the bar shrinks from six places to two in these
    // modes.
    if (Library().RenameMode()) {
        EditBar.InitObjects(2, false);
        EditBar.SetObj(1, DesignObjects.Item(QStringLiteral("EBRenameTitle")));
        EditBar.SetObj(2, DesignObjects.Item(QStringLiteral("EBRenRemCancel")),
                       QStringLiteral("RenameCancel"));
    } else if (Library().DeleteMode()) {
        EditBar.InitObjects(2, false);
        EditBar.SetObj(1, DesignObjects.Item(QStringLiteral("EBRemoveTitle")));
        // The same design object serves both modes; the action key, "RemoveCancel" or
        // "RenameCancel", tells the click handler which one to cancel.
        EditBar.SetObj(2, DesignObjects.Item(QStringLiteral("EBRenRemCancel")),
                       QStringLiteral("RemoveCancel"));
    } else {
        EditBar.InitObjects(6, false);
        EditBar.SetObj(1, DesignObjects.Item(QStringLiteral("EBTitle")));
        // The lookup ignores case but not spelling, so this name must match the group name in the
        // design file.
        EditBar.SetObj(2, DesignObjects.Item(QStringLiteral("Seperator")));
        EditBar.SetObj(3, DesignObjects.Item(QStringLiteral("EBRename")), QStringLiteral("Rename"));
        EditBar.SetObj(4, DesignObjects.Item(QStringLiteral("EBRemove")), QStringLiteral("Remove"));
        EditBar.SetObj(5, DesignObjects.Item(QStringLiteral("EBEditRegs")), QStringLiteral("EditRegs"));
        EditBar.SetObj(6, DesignObjects.Item(QStringLiteral("EBImport")), QStringLiteral("ImportAlb"));
    }
    // The places were just refilled, so the bar is laid out and drawn here without waiting for a
    // resize.
    EditBar_Resize();
}

// ------------------------------------------------------------------ resize handlers

void frmMain::TitleBar_Resize()
{
    // Runs on a resize of the bar and also as the last step of SetTitleBarItems, so both take the
    // same path to the screen.
    TitleBar.PosAndDraw();
}

void frmMain::WelcomeBar_Resize()
{
    WelcomeBar.PosAndDraw();
}

void frmMain::EditBar_Resize()
{
    EditBar.PosAndDraw();
}

// In this code it is reached through the Resize handler alone, since AlbEditBar gets a background
// and a source here but no objects.
void frmMain::AlbEditBar_Resize()
{
    AlbEditBar.PosAndDraw();
}

void frmMain::dbEditLeft_Resize()
{
    dbEditLeft.PosAndDraw();
}

void frmMain::dbEditBottom_Resize()
{
    dbEditBottom.PosAndDraw();
}

// Also called at the end of SetListBarItems, after both objects are in place.
void frmMain::dbList_Resize()
{
    dbList.PosAndDraw();
}
