// The welcome and goodbye window of the viewer.
#include "viewer/frmCommercial.h"

#include "gfx/COffScreenDC.h"
#include "gfx/IconCollection.h"
#include "gfx/modKorviWebLink.h"
#include "platform/forms/Screen.h"
#include "platform/gdi/Picture.h"
#include "viewer/frmMain.h"

namespace viewer {

namespace {

const QString kBreak = QStringLiteral("\r\n");

// The advertising picture: an open photo album lying on a warm desk, with
// the program's name below it.
std::shared_ptr<gdi::Picture> AdvertPicture()
{
    // The same size as Image1 gets in the constructor; change both together, along with the line
    // drawn at y = 172.
    constexpr int W = 305, H = 172;
    COffScreenDC picture;
    picture.Create(nullptr, W, H);
    gdi::HDC dc = picture.hdc();
    // Without a drawing surface there is no picture, and Form_Load then passes null on to Image1.
    if (!dc)
        return nullptr;
    for (int y = 0; y < H; ++y) {
        // The desk darkens row by row in whole numbers: shade is 0 at the top and 40 * 171 / 172 =
        // 39 in the last row, which gives the colour 157, 103, 73 there. Blue falls by half as
        // much, which keeps the brown from turning grey.
        const int shade = 40 * y / H;
        gdi::FillSolid(dc, 0, y, W, y + 1, gdi::RGB(196 - shade, 142 - shade, 92 - shade / 2));
    }
    // The book: shadow, two pages, the binding, photos on the pages.
    gdi::FillSolid(dc, 46, 26, 266, 128, gdi::RGB(110, 72, 44));
    // The book is painted back to front. The pages cover the shadow except for a strip 4 wide on
    // the right (262 to 266) and 6 high below (122 to 128).
    gdi::FillSolid(dc, 40, 20, 150, 122, gdi::RGB(236, 232, 222));
    gdi::FillSolid(dc, 154, 20, 262, 122, gdi::RGB(250, 248, 242));
    gdi::FillSolid(dc, 150, 20, 154, 122, gdi::RGB(150, 110, 80));
    const struct {
        int l, t, r, b;
        gdi::COLORREF c;
    } photos[] = {
        {52, 30, 104, 68, gdi::RGB(92, 140, 190)},    {110, 36, 142, 60, gdi::RGB(210, 170, 90)},
        {56, 78, 138, 112, gdi::RGB(96, 150, 84)},    {164, 30, 250, 78, gdi::RGB(230, 150, 110)},
        {172, 86, 212, 112, gdi::RGB(120, 100, 160)}, {218, 86, 250, 112, gdi::RGB(80, 160, 170)},
    };
    for (const auto& p : photos) {
        // A white print border, 2 wide on each side, goes under the photo: the first one fills 50,
        // 28 to 106, 70 and its photo 52, 30 to 104, 68.
        gdi::FillSolid(dc, p.l - 2, p.t - 2, p.r + 2, p.b + 2, gdi::RGB(255, 255, 255));
        gdi::FillSolid(dc, p.l, p.t, p.r, p.b, p.c);
    }
    // A negative height asks for characters 22 high, not for a line cell of that height.
    gdi::HFONT font = gdi::CreateFont(-22, 0, 0, 0, gdi::FW_BOLD, 1, 0, 0, 0, 0, 0, gdi::ANTIALIASED_QUALITY,
                                      0, QStringLiteral("Times New Roman"));
    gdi::HGDIOBJ old = gdi::SelectObject(dc, font);
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    gdi::SetTextColor(dc, gdi::RGB(255, 250, 236));
    const QString name = QStringLiteral("Tesmo Korvi 3");
    gdi::SIZE size;
    gdi::GetTextExtentPoint32(dc, name, &size);
    // Centres the name by its measured width: a text 145 wide would start at (305 - 145) / 2 = 80.
    // The measuring needs the font selected first.
    gdi::TextOut(dc, (W - size.cx) / 2, 137, name);
    // The former font goes back in before the delete, because a font must not be deleted while a
    // device context still has it selected.
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(font);
    return gdi::Picture::FromImage(dc->Surface());
}

bool FontInstalled(const QString& name)
{
    for (int i = 0; i < forms::Screen.FontCount(); ++i)
        if (forms::Screen.Fonts(i).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// Both the picture and Label2 lead here through OpenLink. The caption of Label2 is a separate,
// shorter text set in the constructor, so a new address has to be changed in both places.
const QString frmCommercial::LinkAddress = QStringLiteral("https://www.tesmo.example/?g=prod&a=korvi");

frmCommercial::frmCommercial()
{
    SetCaption(QStringLiteral("Produkthinweis"));
    SetBorderStyle(forms::vbFixedDialog);
    SetIconSizes(IconCollection::ProductIconSizes());
    SetBackColor(gdi::RGB(255, 255, 255));
    // The welcome text runs two lines longer with our fonts than the window
    // was drawn for: the text and everything below it get that room.
    constexpr int textRoom = 26;
    // Label1 grows by textRoom and the controls under it move down by the same amount, so the
    // button lands at 446 + 26 = 472 and the window is 562 high. A control added below the text
    // needs the same offset.
    Move(0, 0, 305, 536 + textRoom);
    Image1.Move(0, 0, 305, 172);
    Label4.Move(8, 182, 281, 17);
    Label1.Move(8, 206, 289, 217 + textRoom);
    Label1.SetWordWrap(true);
    Label2.Move(8, 422 + textRoom, 289, 17);
    Label2.SetAlignment(forms::vbRightJustify);
    Label2.SetForeColor(gdi::RGB(35, 78, 148));
    Label2.SetCaption(QStringLiteral("www.tesmo.example"));
    Command1.Move(8, 446 + textRoom, 289, 33);
    Label3.Move(8, 486 + textRoom, 289, 44);
    Label3.SetWordWrap(true);
    for (forms::Label* label : {&Label4, &Label1, &Label2, &Label3})
        label->SetBackStyle(forms::vbTransparent);
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&Label4, &Label1, &Label2, &Label3, &Command1})
        c->SetFont(QStringLiteral("MS Sans Serif"), 8.25f);
    Label4.SetFontBold(true);
    Label2.SetFontBold(true);
    Label2.SetFontUnderline(true);
    Label3.SetFontBold(true);
    Command1.SetDefault(true);
    // Being default and cancel button at once, Command1 answers both Enter and Esc, so either key
    // closes the window.
    Command1.SetCancel(true);
    SetDefaultControl(&Command1);
    SetCancelControl(&Command1);

    Command1.Click = [this] { Unload(); };
    // A label receives the clicks that land on it, so these three close the window themselves, as
    // Form_Click does for the bare background. Label2 and Image1 are left out because a click
    // there follows the link.
    for (forms::Label* label : {&Label1, &Label3, &Label4})
        label->Click = [this] { Unload(); };
    Label2.Click = [this] { OpenLink(); };
    Image1.Click = [this] { OpenLink(); };
}

void frmCommercial::Form_Load()
{
    Line1.SetBorderColor(gdi::GetSysColor(gdi::COLOR_BTNSHADOW));
    // The line runs along y = 172, directly under the picture, which fills rows 0 to 171.
    Line1.SetPoints(0, 172, 305, 172);
    Image1.SetPicture(AdvertPicture().get());
    // The hand over the picture and the link.
    Image1.SetMousePointer(forms::vbHandPointer);
    Label2.SetMousePointer(forms::vbHandPointer);
    // Tahoma where it exists; the texts keep their font otherwise.
    if (FontInstalled(QStringLiteral("Tahoma"))) {
        // Just the font name is replaced; the size, bold and underline were set in the constructor
        // and are not set again here.
        Label4.SetFontName(QStringLiteral("Tahoma"));
        for (forms::Control* c : std::initializer_list<forms::Control*>{&Label1, &Label2, &Label3, &Command1})
            c->SetFontName(QStringLiteral("Tahoma"));
    }
}

// Fills the texts that differ between welcome and goodbye around a shared advertising text. These
// four captions are set nowhere else in the class, so InitStart or InitEnd has to run before the
// window is shown.
void frmCommercial::FillTexts(const QString& headline, const QString& firstSentence, const QString& button,
                              const QString& hint)
{
    Label4.SetCaption(headline);
    Label3.SetCaption(hint);
    Command1.SetCaption(button);
    // Two breaks in a row leave an empty line between paragraphs, a single one starts the next
    // line. The room for Label1 is fixed in the constructor, so a longer text here needs a larger
    // textRoom there.
    Label1.SetCaption(
        firstSentence + kBreak + kBreak +
        QStringLiteral("Wenn Sie Ihre digitale Fotosammlung übersichtlich ordnen und in großartigen Shows "
                       "präsentieren möchten, ist Tesmo Korvi das ideale Programm für Sie. Die Bedienung ist "
                       "dabei wirklich einfach und die Funktionsvielfalt einfach gigantisch:") +
        kBreak + QStringLiteral("- Bearbeiten Sie Ihre Photos sogar während der Show!") + kBreak +
        QStringLiteral("- Zuschneiden, Drehen, Helligkeit verändern - kein Problem!") + kBreak +
        QStringLiteral("- Ordnen Sie Ihre Photoalben ganz bequem in Regalen an!") + kBreak + kBreak +
        QStringLiteral("Wenn Sie sich über Tesmo Korvi und die wirklich günstigen Preise, zu denen Sie die "
                       "Vollversion des Programms erwerben können, informieren möchten, besuchen Sie uns im "
                       "Internet:"));
}

void frmCommercial::InitStart()
{
    FillTexts(
        QStringLiteral("Herzlich willkommen!"),
        QStringLiteral("Das Album, das Sie nun betrachten werden, wurde mit Tesmo Korvi 3 erstellt!"),
        QStringLiteral("Vorführung jetzt starten"),
        QStringLiteral("Wenn Sie die Vorführung gestartet haben, können Sie sie jederzeit durch Druck der "
                       "Esc-Taste auf Ihrer Tastatur beenden."));
    // This flag is what makes Form_Unload go on to the main window, whichever way the welcome
    // window gets closed.
    StartMode_ = true;
}

void frmCommercial::InitEnd()
{
    FillTexts(
        QStringLiteral("Auf Wiedersehen!"),
        QStringLiteral("Und, hat Ihnen das Album gefallen? Es wurde mit Tesmo Korvi 3 erstellt!"),
        QStringLiteral("Jetzt beenden"),
        QStringLiteral("Tipp: Auf unserer Internetseite gibt es auch viele weitere, günstige Software - "
                       "auch kostenlose Programme! Besuchen Sie uns!"));
    // With the flag off, Form_Unload does nothing more. Were it still set, closing the goodbye
    // window would open the main window again, whose own unloading leads back to the goodbye
    // window.
    StartMode_ = false;
}

void frmCommercial::Form_Click()
{
    Unload();
}

void frmCommercial::Form_Unload(int&)
{
    // The welcome window opens the album as it goes; out of sight first, so
    // that the main window takes the keys.
    if (StartMode_) {
        // Cleared before anything else happens, so that a repeated unload of this window cannot
        // start the main window twice.
        StartMode_ = false;
        Hide();
        // From here frmMain takes over: its Form_Load reads the album, and its Form_Unload brings
        // up this kind of window again with the goodbye texts.
        forms::Instance<frmMain>().Show();
    }
}

// The browser opens only after the user agreed; the window stays open.
void frmCommercial::OpenLink()
{
    modKorvi::OpenWebLink(LinkAddress, Widget());
}

} // namespace viewer
