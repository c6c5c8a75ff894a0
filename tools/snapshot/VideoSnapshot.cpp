// snapshot video CLIP --frame N --size WxH -o OUT.png
// The editor's video view of that size with the clip loaded and frame N
// shown, as the photos page shows a video item (slider and command bar with
// the editor's own design).
#include "Snapshot.h"

#include "core/CPhoto.h"
#include "editing/QzVidView.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "shell/frmEmpty.h"
#include "support/Editor.h"
#include "support/ReturningUser.h"

#include <QDir>
#include <QFileInfo>

namespace {

class VideoHost : public forms::Form {
public:
    VideoHost(QSize size, VidViewHost& editor) : view(this, editor)
    {
        Move(0, 0, size.width(), size.height());
        Move(0, 0, 2 * size.width() - ScaleWidth(), 2 * size.height() - ScaleHeight());
        view.Frame.Move(0, 0, size.width(), size.height());
    }
    QzVidView view;
};

int RunVideo(const QStringList& arguments)
{
    QStringList args = arguments;
    const QString frameText = snapshot::TakeOption(args, QStringLiteral("--frame"));
    const QString sizeText = snapshot::TakeOption(args, QStringLiteral("--size"));
    const QString out = snapshot::TakeOption(args, QStringLiteral("-o"));
    if (args.size() != 1 || sizeText.isEmpty() || out.isEmpty())
        snapshot::Fail(QStringLiteral("usage: snapshot video CLIP --frame N --size WxH -o OUT.png"));
    const QSize size = snapshot::ParseSize(sizeText);
    bool ok = frameText.isEmpty();
    const int frame = ok ? 0 : frameText.toInt(&ok);
    if (!ok || frame < 0)
        snapshot::Fail(QStringLiteral("--frame \"%1\": expected a frame number from 0").arg(frameText));
    const QString clip = QFileInfo(args.first()).absoluteFilePath();
    if (!QFileInfo(clip).isFile())
        snapshot::Fail(QStringLiteral("no such file %1").arg(clip));

    // The editor with an empty library of its own, its designs loaded, and
    // one video item marked in the album.
    const QString library = QDir::home().filePath(QStringLiteral("Alben"));
    QDir().mkpath(library);
    testsupport::SettingsOfAReturningUser(library, library);
    snapshot::EscapeDialogs quiet;
    forms::ScopedDialogHandler scoped(quiet);
    const testsupport::EditorFace window = testsupport::Editor();
    window.BarAnimations = false;
    auto item = std::make_shared<CPhoto>();
    item->ItemType = 1;
    window.Album.ClearPhotos();
    window.Album.AppendPhoto(item);
    window.Album.Album_MarkedPhoto = 1;

    int result = 0;
    {
        VideoHost host(size, window.VideoHost());
        host.Show();
        host.view.LoadFile(clip);
        if (!host.view.Loaded()) {
            std::fprintf(stderr, "snapshot: the clip cannot be played: %s\n", qUtf8Printable(clip));
            result = 1;
        } else if (frame >= host.view.VidPlay.Length()) {
            snapshot::Fail(QStringLiteral("--frame %1: the clip has %2 frames")
                               .arg(frame)
                               .arg(host.view.VidPlay.Length()));
        } else {
            host.view.VidPlay.SetPosition(frame);
        }
        forms::DoEvents();
        snapshot::SavePng(host.Grab(), out);
    }
    window.Album.ClearPhotos();
    window.Album.Album_Changed = false;
    testsupport::UnloadEditor();
    forms::Unload<frmEmpty>();
    return result;
}

const snapshot::Command videoCommand("video", "video CLIP --frame N --size WxH -o OUT.png", RunVideo);

} // namespace
