/*
 * Checks how mounted volumes become the list of drives shown to the user, and how files get their
 * type names and icons. The drive tests feed DrivesFrom a fixed mount table and then look up paths
 * in its result with DriveHolding, so they do not depend on this computer's volumes; a few checks
 * also ask the real system. The removable-drive test replaces the source of the list and follows a
 * request to a worker thread and back, which needs RunUntil to wait for the answer. Source and
 * default locale are shared by the whole process, so the tests put them back.
 */
#include "platform/shell/Drives.h"
#include "platform/shell/FileTypes.h"
#include "support/RunUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QThread>
#include <gtest/gtest.h>

using namespace shell;

TEST(Drives, HomeDocumentsAndRealVolumes)
{
    // Each row gives device, mount point, file system, label and a flag that is true throughout.
    // proc, tmpfs and the /boot/efi partition must be left out; the other seven are volumes to
    // show.
    const QList<MountEntry> mounts = {
        {"/dev/sda2", "/", "ext4", "", true},
        {"proc", "/proc", "proc", "", true},
        {"/dev/sda1", "/boot/efi", "vfat", "", true},
        {"tmpfs", "/run/user/1000", "tmpfs", "", true},
        {"/dev/sdb1", "/media/anna/URLAUB", "vfat", "URLAUB", true},
        {"/dev/sdc1", "/run/media/anna/3A4F", "exfat", "", true},
        {"/dev/sr0", "/media/cdrom0", "iso9660", "Fotos 2004", true},
        {"/dev/sdd1", "/mnt/daten", "ext4", "Daten", true},
        {"/dev/sde1", "/srv/karte", "vfat", "", true},
        {"server:/bilder", "/mnt/netz", "nfs4", "", true},
    };
    // The callback answers for a device and says yes only to /dev/sde1. The volumes below /media
    // and /run/media must come out as removable without its help.
    const QList<Drive> drives = DrivesFrom(mounts, "/home/anna", "/home/anna/Dokumente",
                                           [](const QString& d) { return d == "/dev/sde1"; });
    struct Expect {
        QString root, caption;
        DriveType type;
        bool removable;
    };
    // Home and documents come first, then the volumes in mount order: 2 + 7 = 9. A volume without
    // a label is named after the last folder of its mount point, such as "karte" for /srv/karte.
    const std::vector<Expect> expected = {
        {"/home/anna", "Persönlicher Ordner", DriveType::Home, false},
        {"/home/anna/Dokumente", "Dokumente", DriveType::Documents, false},
        {"/", "Dateisystem", DriveType::Fixed, false},
        {"/media/anna/URLAUB", "URLAUB", DriveType::Removable, true},
        {"/run/media/anna/3A4F", "3A4F", DriveType::Removable, true},
        {"/media/cdrom0", "Fotos 2004", DriveType::CdRom, true},
        {"/mnt/daten", "Daten", DriveType::Fixed, false},
        {"/srv/karte", "karte", DriveType::Removable, true},
        {"/mnt/netz", "netz", DriveType::Network, false},
    };
    // Must hold before the loop, which uses the same index for both lists.
    ASSERT_EQ(drives.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].root.toStdString());
        EXPECT_EQ(drives[i].root, expected[i].root);
        EXPECT_EQ(drives[i].caption, expected[i].caption);
        EXPECT_EQ(drives[i].type, expected[i].type);
        EXPECT_EQ(drives[i].removable, expected[i].removable);
    }
    EXPECT_EQ(drives[5].volumeName, "Fotos 2004");
    // The documents folder goes by its own name, English or German.
    EXPECT_EQ(DrivesFrom({}, "/home/anna", "/home/anna/Documents/", [](const QString&) { return false; })
                  .value(1)
                  .caption,
              "Documents");
    // The drive of a path is the deepest root that holds it, by whole folder names.
    for (const auto& [path, root] : std::vector<std::pair<QString, QString>>{
             {"/home/anna/Bilder/a.jpg", "/home/anna"},
             {"/home/anna/Dokumente/b.txt", "/home/anna/Dokumente"},
             {"/media/anna/URLAUB/DCIM", "/media/anna/URLAUB"},
             {"/media/anna/URLAUB2/x", "/"},
             {"/mnt/netz", "/mnt/netz"},
             {"/var/tmp", "/"}}) {
        // "/media/anna/URLAUB2/x" begins with the text of the root "/media/anna/URLAUB" but lies
        // in another folder, so it belongs to "/".
        const Drive* drive = DriveHolding(drives, path);
        ASSERT_NE(drive, nullptr) << path.toStdString();
        EXPECT_EQ(drive->root, root) << path.toStdString();
    }
    // A relative path lies under no root, not even "/".
    EXPECT_EQ(DriveHolding(drives, "relativ/a.jpg"), nullptr);
    // The documents folder is not listed twice when it is the home folder.
    EXPECT_EQ(DrivesFrom({}, "/home/anna", "/home/anna/", {}).size(), 1);
    // This computer's list starts with the home folder.
    ASSERT_FALSE(Drives().isEmpty());
    EXPECT_EQ(Drives().first().type, DriveType::Home);
}

TEST(Drives, RemovableDrivesComeFromTheSourceOnAWorkerThread)
{
    // This computer's removable drives are removable volumes only.
    for (const Drive& d : RemovableDrives())
        EXPECT_TRUE(d.removable) << d.root.toStdString();

    Drive card;
    card.root = "/media/anna/KARTE";
    card.removable = true;
    const Qt::HANDLE window = QThread::currentThreadId();
    // Starts as the calling thread, so the check at the end also fails if the source is never
    // asked.
    Qt::HANDLE askedOn = window;
    // The source refers to local variables of this test, so it must be removed before they go out
    // of scope.
    SetRemovableDriveSource([&] {
        askedOn = QThread::currentThreadId();
        return QList<Drive>{card};
    });
    EXPECT_EQ(RemovableDrives().size(), 1);
    QList<Drive> answer;
    auto alive = std::make_shared<int>(0);
    // The token stands for the asker's lifetime; as the test holds on to it, the answer has to be
    // delivered.
    ASSERT_TRUE(RequestRemovableDrives(alive, [&](const QList<Drive>& found) { answer = found; }));
    // The request only starts the work, so answer may be read only once nothing is pending.
    testsupport::RunUntil([] { return !RemovableDrivesPending(); });
    ASSERT_EQ(answer.size(), 1);
    EXPECT_EQ(answer[0].root, card.root);
    EXPECT_NE(askedOn, window);

    // An asker that is gone gets no answer; the next question can go out.
    bool called = false;
    // The token is a temporary and the test keeps no reference to it, so the asker counts as gone
    // once this statement ends. That the request is accepted shows that the first one is finished.
    ASSERT_TRUE(RequestRemovableDrives(std::make_shared<int>(0), [&](const QList<Drive>&) { called = true; }));
    testsupport::RunUntil([] { return !RemovableDrivesPending(); });
    EXPECT_FALSE(called);
    SetRemovableDriveSource(nullptr);
}

TEST(FileTypes, NamesAndIcons)
{
    EXPECT_FALSE(ExtensionTypeName("jpg").isEmpty());
    // Neither a leading dot nor the case of the letters makes a difference.
    EXPECT_EQ(ExtensionTypeName(".jpg"), ExtensionTypeName("JPG"));
    // An unknown extension gets a made-up name from its capital letters.
    EXPECT_EQ(ExtensionTypeName("korvixyz"), "KORVIXYZ-Datei");
    EXPECT_EQ(FileTypeName(QDir::homePath()), "Ordner");
    const QImage icon = ExtensionIcon("jpg", 16);
    EXPECT_EQ(icon.size(), QSize(16, 16));
    EXPECT_EQ(FileIcon(QDir::homePath(), 48).size(), QSize(48, 48));

    // Pictures, sounds, folders and other files each have an icon of their own
    // drawn, also without a desktop that names an icon theme.
    auto drawn = [](const QImage& image) {
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) > 128;
        // More than an eighth of the pixels must be clearly opaque: at 16 x 16 that is more than
        // 32 of 256. An empty or nearly empty image fails.
        return opaque > image.width() * image.height() / 8;
    };
    const QList<QImage> icons = {ExtensionIcon("jpg", 16), ExtensionIcon("mp3", 16), FileIcon(QDir::homePath(), 16),
                                 ExtensionIcon("korvixyz", 16)};
    // Compares each icon with those before it, so each of the six pairs is checked once.
    for (qsizetype i = 0; i < icons.size(); ++i) {
        EXPECT_TRUE(drawn(icons[i])) << i;
        for (qsizetype j = 0; j < i; ++j)
            EXPECT_NE(icons[i], icons[j]) << i << " " << j;
    }

    // A default-constructed QLocale takes on the current default, which is kept here to be
    // restored.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString german = ExtensionTypeName("jpg");
    // Restored before the skip and the last check, since both could end the test.
    QLocale::setDefault(previous);
    // An English answer under a German locale means the system offers no translation, which is no
    // failure of the code.
    if (german == QLatin1String("JPEG image"))
        GTEST_SKIP() << "the system's type names have no German";
    EXPECT_EQ(german, "JPEG-Bild");
}
