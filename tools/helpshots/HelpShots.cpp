// Takes the manual's pictures from the running windows of the editor:
//   korvi_helpshots <program folder> <pictures folder>
// The editor starts offscreen in a private, empty home (its own settings and
// an empty library), each window is drawn into a PNG file the width of a
// help page. A window that cannot be drawn is left out; its page then has
// no picture.

#include "OffscreenEditor.h"
#include "photoedit/frmOrphan.h"
#include "photoedit/frmSavePicSet.h"
#include "platform/forms/Form.h"
#include "shell/frmEmpty.h"
#include "shell/frmSettings.h"
#include "support/Editor.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QWidget>
#include <cstdio>

namespace {

void Settle()
{
    for (int i = 0; i < 20; ++i)
        forms::DoEvents();
}

bool Save(const QImage& shot, const QString& folder, const char* name)
{
    if (shot.isNull())
        return false;
    const QImage page = shot.width() > 400 ? shot.scaledToWidth(400, Qt::SmoothTransformation) : shot;
    const QString path = folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png");
    if (!page.save(path, "PNG")) {
        std::fprintf(stderr, "korvi_helpshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: korvi_helpshots <program folder> <pictures folder>\n");
        return 2;
    }
    const OffscreenEditor editor(argc, argv, QString::fromLocal8Bit(argv[1]), QString());
    if (!editor.Valid())
        return 1;
    const QString pictures = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(pictures);
    const QString library = editor.Library();

    const testsupport::EditorFace window = testsupport::Editor();
    window.Move(0, 0, 800, 560);
    window.Show();
    window.LoadDesignBars();
    window.ShowPage(3);
    Settle();
    Save(window.Grab(), pictures, "welcome");

    window.ShowPage(0);
    Settle();
    window.ShowSettings();
    Settle();
    if (forms::IsLoaded<frmSettings>())
        Save(forms::Instance<frmSettings>().Widget()->grab().toImage(), pictures, "settings");

    forms::Unload<frmSettings>();

    frmSavePicSet& store = forms::Instance<frmSavePicSet>();
    store.Plural();
    store.Show();
    Settle();
    Save(store.Widget()->grab().toImage(), pictures, "store_settings");
    forms::Unload<frmSavePicSet>();

    // An album's photos folder with files no photo uses any more.
    const QString photos = library + QStringLiteral("/Urlaub am Meer_Photos/");
    QDir().mkpath(photos);
    frmOrphan& tidy = forms::Instance<frmOrphan>();
    tidy.SetAlbName(QStringLiteral("Urlaub am Meer"));
    for (const char* name : {"hafen.jpg", "strand (1).jpg", "wellen.mp3"}) {
        QFile file(photos + QLatin1String(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(4096, '\0'));
        tidy.AddItem(file.fileName());
    }
    tidy.Show();
    Settle();
    Save(tidy.Widget()->grab().toImage(), pictures, "tidy");

    forms::DestroyAllForms();
    return 0;
}
