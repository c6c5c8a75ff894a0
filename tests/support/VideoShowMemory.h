#pragma once
// The memory the program holds over shows of one video, each played to its
// end and then ended with Esc, one after the other: what it holds before the
// first show, and once each show has ended and its video has been let go.

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "platform/forms/Form.h"
#include "platform/media/Player.h"
#include "platform/sys/Memory.h"
#include "show/frmPresentation.h"
#include "showedit/EditorHosts.h"
#include "support/PeakGrowth.h"
#include "support/RunUntil.h"

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct VideoShowsMemory {
    qint64 beforeKb = -1;
    std::vector<qint64> afterKb; // after each show, in order
    std::string fault;           // empty when every show played its video to the end
};

// How long one show may take to play its video and end, on a loaded machine.
inline constexpr int VideoShowMs = 60000;

// The show of an album as the editor opens it, on a 1920 x 1080 screen.
inline frmPresentation& OpenShowOnScreen(AlbumDocument& album)
{
    frmPresentation::Host = &EditorShowHost(album);
    frmPresentation& show = forms::Instance<frmPresentation>();
    show.Move(0, 0, 1920, 1080);
    show.Viewer.UserControl.Move(0, 0, 1920, 1080);
    show.Show();
    return show;
}

// `start` opens the show of the album (OpenShowOnScreen and what the caller's
// keys need), `press` gives the show a key.
inline VideoShowsMemory ResidentOverVideoShows(const QString& clip, int shows,
                                               const std::function<frmPresentation&(AlbumDocument&)>& start,
                                               const std::function<void(frmPresentation&, int)>& press)
{
    VideoShowsMemory m;
    AlbumDocument album;
    auto video = std::make_shared<CPhoto>();
    video->SetFileName(clip);
    video->ItemType = 1;
    video->AutoShowNext = 0; // stays on its last frame until told
    video->Animation = 0;
    album.AppendPhoto(video);
    // What is done once in a program's life (the check for playback, the
    // backend's plugins) is done before the first count.
    media::PlaybackAvailable();
    m.beforeKb = StatusKb("VmRSS:");
    for (int i = 1; i <= shows; ++i) {
        frmPresentation& show = start(album);
        show.ShowPhoto(1, false, false, false, false);
        bool seenPlaying = false;
        const bool played = RunUntil(
            [&] {
                if (!forms::IsLoaded<frmPresentation>())
                    return true;
                const bool playing = show.Viewer.IsVideo && show.Viewer.VidPlayer.AmPlaying();
                seenPlaying = seenPlaying || playing;
                return seenPlaying && !playing && !show.Viewer.VidPlayer.TakingEndStill();
            },
            VideoShowMs);
        if (!played || !seenPlaying || !forms::IsLoaded<frmPresentation>()) {
            m.fault = "show " + std::to_string(i) + " did not play its video to the end";
            break;
        }
        const forms::FormRef shown(&show);
        press(show, Qt::Key_Escape);
        if (forms::IsLoaded<frmPresentation>()) {
            m.fault = "Esc did not end show " + std::to_string(i);
            break;
        }
        // The show's window destroyed with its player, as the editor's own
        // event loop destroys it, no backend left being taken apart, and
        // what the program gives back once it is idle given back.
        if (!RunUntil([&] { return shown.Gone() && media::HandOversUnderway() == 0; }, VideoShowMs) ||
            !IdleUntil([] { return !sys::ReturningFreeMemory(); }, VideoShowMs)) {
            m.fault = "the video of show " + std::to_string(i) + " was never let go";
            break;
        }
        m.afterKb.push_back(StatusKb("VmRSS:"));
    }
    return m;
}

} // namespace testsupport
