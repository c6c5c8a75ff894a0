// The lists the main window fills once at start-up (video sizes, folder
// objects, cover designs) and the tip of the day.
#include "core/modKorviGlobals.h"
#include "core/modRegTools.h"
#include "library/LibraryPage.h"
#include "platform/sys/Folders.h"
#include "platform/sys/TextFile.h"
#include "shell/frmMain.h"

#include <array>

namespace {

// Fills the main window's choosers from fixed values and from folders of small data files, and
// moves a counter in the user's registry through a table of tips. The two lists read from folders
// share one helper, which shows a caption in the list box and keeps the file name in a parallel
// vector; the entry's item data links the two. The program folder must be set before those lists
// are filled, because both build their folder path from it. The tip needs no such folder: its text
// is compiled in, and only its number is stored between starts.
const QString kMainKey = QStringLiteral("Software\\Tesmo\\Korvi\\Main");

// The first line of a text file; false when the file cannot be read or is empty.
bool ReadFirstLine(const QString& path, QString& line)
{
    QStringList lines;
    // Both tests are needed: a file can be read without trouble and still hold no line, and taking
    // first() of an empty list is not allowed. On either failure the caller's string keeps its old
    // value.
    if (!sys::ReadTextLines(path, &lines) || lines.isEmpty())
        return false;
    // A first line that is present but blank still counts as success, so the caller then gets an
    // empty caption.
    line = lines.first();
    return true;
}

// Lists the files <folder>/*.<ext> into the list box: each entry shows the
// file's first line (after prefix) and carries the file's number, which
// indexes files (element 0 stays empty). Numbers follow the order of the
// folder search. A file without a first line is skipped.
void FillDataFileList(forms::ListBox& list, std::vector<QString>& files, const QString& folder,
                      const QString& extension, const QString& prefix)
{
    // Drops what an earlier fill left and puts an empty name at index 0, so real files start at
    // number 1 and 0 stays free to mean no file. If no file qualifies, the vector holds just this
    // one element.
    files.assign(1, QString());
    // The code below compares and cuts exactly four characters, so the extension must have three
    // letters and be given in lower case, as "kfd" and "kcv" are.
    const QString suffix = u'.' + extension;
    const QList<sys::FolderEntry> entries =
        sys::ListFolder(folder, QStringLiteral("*") + suffix, sys::FilesAndFolders);
    // The search asks for folders as well as files, so the loop has to sort the folders out
    // itself.
    for (const sys::FolderEntry& entry : entries) {
        const QString& name = entry.name;
        // Hidden-style names, folders and names with nothing before the suffix are passed over.
        // The ending is compared again in lower case: "Rose.KFD" passes, while "Rose.kfdx" ends in
        // "kfdx" and is dropped, whatever the search pattern let through.
        if (name.startsWith(u'.') || entry.isDir || name.size() <= suffix.size() ||
            name.right(4).toLower() != suffix)
            continue;
        QString caption;
        // Skipping happens before the list box or the vector is touched, so the two stay in step
        // and the numbers have no gaps. If the second of three files has no first line, the other
        // two get the numbers 1 and 2.
        if (!ReadFirstLine(entry.path, caption))
            continue;
        list.AddItem(prefix + caption);
        // The name is stored without folder and suffix: "Rose.kfd" becomes "Rose". Whoever uses it
        // has to add both again.
        files.push_back(name.left(name.size() - 4));
        // The name was pushed just before, so size minus one is its index; for the first file the
        // size is 2 and the number 1. The number travels as item data because the list boxes
        // filled here are sorted, and a row's position therefore says nothing about the index.
        // NewIndex refers to the entry added last, so no other AddItem may come between.
        list.SetItemData(list.NewIndex(), int32_t(files.size() - 1));
    }
}

// The tips of the day, shown one per start in this order.
const std::array<QString, 31>& Tips()
{
    // Built at the first call and kept until the program ends, so the reference handed out stays
    // valid. The stored tip number is a position in this table: inserting or moving a tip changes
    // what a user sees next. The array size must be changed along with the entries, since too many
    // do not compile and too few leave empty strings at the end.
    static const std::array<QString, 31> tips = {
        QStringLiteral(
            "Willkommen bei Tesmo Korvi 3! Diese Version bietet Ihnen zahlreiche neue Funktionen und "
            "Verbesserungen.\r\n\r\nAn dieser Stelle erfahren Sie bei jedem Start von Tesmo Korvi neue "
            "Tipps und Tricks sowohl für Einsteiger als auch für Fortgeschrittene, vorbeischauen lohnt "
            "sich also!"),
        QStringLiteral(
            "Sie können, wenn Sie ein Album im Bearbeitungsmodus bearbeiten, jederzeit in den "
            "Betrachtungsmodus und wieder zurück wechseln, ohne Ihre Änderungen speichern zu müssen, um "
            "so problemlos eine Vorschau Ihrer Änderungen zu betrachten."),
        QStringLiteral(
            "Wenn Sie eine Maus mit drei Tasten oder Mausrad besitzen, können Sie während der Album-Show "
            "die mittlere Maustaste/das Mausrad drücken, um zum vorhergehenden Photo zurückzukehren."),
        QStringLiteral(
            "Mit Tesmo Korvi können Sie Ihre Alben nicht nur alle in EIN Regal stellen, sondern viele "
            "Regale anlegen und diese sogar noch in Unterregale unterteilen. Klicken Sie dazu im "
            "Bearbeitungsmodus einfach in der Albenbibliothek auf \"Regale verwalten\"!"),
        QStringLiteral(
            "Wussten Sie, dass wenn Sie Ihre Photos mit Tesmo Korvi bearbeiten, die Originaldateien nicht "
            "verändert werden, sondern die Änderungen nur im Album gespeichert werden? So können Sie die "
            "Photos für den Bildschirm optimieren und gleichzeitig die Originaldateien beibehalten. "
            "Außerdem können Sie so z.B. auch Photos bearbeiten, die sich auf CD befinden."),
        QStringLiteral(
            "Sie können das erste Photo eines Albums als Deckblatt für das Album verwenden, indem Sie als "
            "Deckblattdesign \"Erstes Photo\" wählen. Um ein anderes Photo aus dem Album zu verwenden, "
            "kopieren Sie es an den Anfang des Albums und blenden Sie das kopierte Photo ggf. aus der "
            "Präsentation aus (indem Sie das Feld \"Photo in der Präsentation verwenden\" "
            "deaktivieren)."),
        QStringLiteral(
            "Sie haben in Tesmo Korvi 3 zwei Möglichkeiten, Ihre Photos zu betrachten: Als Album-Show und "
            "in der Seitenansicht. Bewegen Sie im Betrachtungsmodus die Maus in die rechte obere "
            "Bildschirmecke und klicken Sie auf ein Symbol, um zwischen den Modi zu wechseln."),
        QStringLiteral(
            "Wenn Ihnen einzelne Animationseffekte für Photos in Ihren Alben nicht gefallen, können Sie "
            "verhindern, dass diese für den Animationseffekt \"Zufällig\" gewählt werden. Klicken Sie "
            "dazu im Menü auf \"Einstellungen...\" und dann auf \"Animationseffekt 'Zufällig'...\"."),
        QStringLiteral(
            "Sie können Photos während der Präsentation bearbeiten! Klicken Sie während der Präsentation "
            "mit der rechten Maustaste, um ein Menü mit Bearbeitungsmöglichkeiten anzuzeigen oder drücken "
            "Sie während der Präsentation die F1-Taste für weitere Hilfe."),
        QStringLiteral(
            "Sie können ein Photo in einem Album kopieren, indem Sie die Strg-Taste gedrückt halten, "
            "während Sie das Photo an eine andere Stelle ziehen. Die Bilddatei wird dabei nicht kopiert, "
            "dennoch können Sie für beide Exemplare unterschiedliche Einstellungen wählen."),
        QStringLiteral(
            "Wenn Sie im Bearbeitungsmodus mit der Maus auf ein Album in der Albenbibliothek zeigen "
            "(nicht klicken!) und kurz warten, werden Informationen über das Album und eine Vorschau der "
            "ersten 12 Photos aus dem Album angezeigt."),
        QStringLiteral(
            "Wenn Sie möchten, dass die Show für ein Album quasi endlos läuft, also nach dem letzten wieder "
            "das erste Photo angezeigt wird, klicken Sie, wenn das Album im Bearbeitungsmodus geöffnet "
            "ist, auf \"Albumeinstellungen\" und dann auf \"Endlosschleife\"."),
        QStringLiteral(
            "Sie können einzelnen Photos in einem Album Sounddateien zuweisen, die während der Show mit dem "
            "Photo abgespielt werden. Dabei bieten sich Ihnen zahlreiche Einstellungsmöglichkeiten, Sie "
            "können auch nur Ausschnitte aus einer Datei wählen. Markieren Sie hierzu ein Photo im "
            "Bearbeitungsmodus und klicken Sie auf die Schaltfläche mit den Noten."),
        QStringLiteral(
            "Ist ein Album im Bearbeitungsmodus geöffnet, werden neben den Photos in der Photoübersicht "
            "kleine Symbole dargestellt, etwa eine Schere, wenn ein Photo zugeschnitten wurde, oder ein "
            "Notensymbol, wenn es einen Sound besitzt. Sie können diese Symbole auf andere Photos ziehen "
            "oder bei gleichzeitigem Druck der Strg-Taste kopieren, um die entsprechenden Einstellungen "
            "zu verschieben/kopieren."),
        QStringLiteral(
            "Möchten Sie ein Album an andere Menschen weitergeben, die Tesmo Korvi nicht besitzen? Klicken "
            "Sie hierzu, wenn das Album im Bearbeitungsmodus geöffnet ist, auf \"Album speichern "
            "unter...\" und dann auf \"Als Viewer\". Drücken Sie dann die F1-Taste für weitere "
            "Informationen."),
        QStringLiteral(
            "Im Bearbeitungsmodus können Sie ein Album in der Albenbibliothek mit der Maus an eine andere "
            "Stelle ziehen, um die Reihenfolge der Alben zu verändern. Sie können ein Album sogar in ein "
            "anderes Regal in der Regalliste am linken Bildschirmrand ziehen, um es in dieses Regal zu "
            "stellen!"),
        QStringLiteral(
            "Sie können einstellen, dass auf dieser Willkommensseite ein beliebiges Photo als "
            "Hintergrundbild verwendet wird. Dies können Sie u.a. erreichen, indem Sie in einem Album, das "
            "im Bearbeitungsmodus geöffnet ist, mit der rechten Maustaste auf ein Photo und dann auf \"Auf "
            "Willkommensseite verwenden\" klicken."),
        QStringLiteral(
            "Es gibt zwei Möglichkeiten, Photos zu drehen: Für Drehungen um 90° oder 180° können Sie die "
            "Funktion \"Drehen\" verwenden. Für kleinere Korrekturen von schrägstehenden Photos (Drehung "
            "um maximal 45°) verwenden Sie die Funktion \"Zuschneiden\" und drehen Sie den "
            "Zuschneiderahmen mit den kleinen blauen Pfeilen am Rand des Rahmens."),
        QStringLiteral(
            "Sie können im Bearbeitungsmodus mehrere Photos in einem Album gleichzeitig markieren, indem "
            "Sie die Strg-Taste gedrückt halten, während Sie nacheinander auf die Photos klicken. So "
            "können Sie z.B. mehrere Photos gleichzeitig drehen, zuschneiden oder beschriften."),
        QStringLiteral(
            "Im Betrachtungsmodus können Sie in der Albenbibliothek die Regalliste ausblenden, um mehr "
            "Platz auf dem Bildschirm für die Darstellung des Regals zu schaffen. Klicken Sie dazu auf den "
            "Doppelpfeil («), der sich im Betrachtungsmodus unterhalb der Liste befindet. Sie können die "
            "Regalliste danach jederzeit einblenden, indem Sie die Maus an den linken Bildschirmrand "
            "bewegen."),
        QStringLiteral(
            "Daueranimationen peppen die Album-Show auf! Sie können für jedes Photo eine Daueranimation "
            "auswählen und einstellen, ob die Daueranimation erst aufhört, wenn Sie das nächste Photo "
            "anzeigen, oder schon nach einer bestimmten Zeit, oder wenn Sie mit der Maus klicken."),
        QStringLiteral(
            "Wenn Sie Photos in einen anderen Ordner auf Ihre Festplatte verschieben und dann ein Album "
            "öffnen, das diese Photos verwendet, sucht Tesmo Korvi bei Bedarf automatisch nach diesen "
            "Photos. Alternativ können Sie auch den Ordner auswählen, in den Sie die Photos verschoben "
            "haben."),
        QStringLiteral(
            "Mit der neuen Panoramafunktion können Sie überbreite Photos als Panoramen anzeigen, die "
            "während der Show auf dem Bildschirm langsam vorbeigleiten. Wählen Sie dazu als "
            "Daueranimation für ein solches Photo \"Panorama\" oder \"Panorama 360°\" aus."),
        QStringLiteral(
            "Sie können während der Show in ein Photo hineinzoomen, indem Sie die Bild-Auf-Taste auf Ihrer "
            "Tastatur drücken. Durch wiederholtes Drücken dieser Taste können Sie weiter hineinzoomen, mit "
            "der Bild-Ab-Taste wieder heraus. Mit den Pfeiltasten können Sie den Bildausschnitt "
            "bewegen."),
        QStringLiteral(
            "Drücken Sie während der Show die Taste E, um die Beschriftung für das angezeigte Bild "
            "festzulegen oder zu bearbeiten. Drücken Sie während der Bearbeitung der Beschriftung die "
            "Tabulatortaste, um das Beschriftungsformat zu ändern."),
        QStringLiteral(
            "Drücken Sie während der Verwendung von Tesmo Korvi die Taste F5, um in den Betrachtungsmodus "
            "zu wechseln, und die Taste F6, um in den Bearbeitungsmodus zu wechseln. Mit der Taste F7 "
            "können Sie zwischen den beiden Modi hin- und herspringen."),
        QStringLiteral(
            "Wenn Sie ein Album im Bearbeitungsmodus geöffnet haben und ein Photo in der Photoübersicht "
            "markiert ist, können Sie auf \"Vorschau\" klicken oder Strg+F5 drücken, um eine Vorschau der "
            "Show vom markierten Photo an zu betrachten. Nach Beenden der Show kehren Sie automatisch zum "
            "Bearbeitungsmodus zurück."),
        QStringLiteral(
            "Verschönern Sie Ihre Regale! Klicken Sie im Bearbeitungsmodus in der Bibliothek auf den "
            "Button \"Schmuckobjekte\", der sich unterhalb der Regalliste befindet, um eine Liste von "
            "Objekten anzuzeigen, die Sie ins Regal stellen können. Bei vielen Objekten können Sie auch "
            "Bilddateien auswählen, die darauf erscheinen. So können Sie zum Beispiel einen Bilderrahmen "
            "mit Ihrem Lieblingsphoto ins Regal stellen."),
        QStringLiteral(
            "Sie können in der Seitenansicht manuelle Seitenumbrüche hinzufügen, indem Sie mit der rechten "
            "Maustaste auf ein Photo klicken und ein Häkchen vor 'Seitenumbruch nach diesem Photo "
            "erzwingen' setzen."),
        QStringLiteral(
            "Wenn Sie im Bearbeitungsmodus mit der rechten Maustaste auf ein Photo in einem Album klicken "
            "und dann \"Als Deckblatt verwenden\" wählen, wird es automatisch an den Anfang des Albums "
            "kopiert, ausgeblendet und als Deckblatt verwendet."),
        QStringLiteral(
            "Es kann gar nicht oft genug betont werden: Sie können in Tesmo Korvi jederzeit F1 drücken, um "
            "Hilfe zu erhalten."),
    };
    // Callers take the size from this array instead of repeating the number 31, so the wrap-around
    // follows the table when it grows.
    return tips;
}

} // namespace

void frmMain::FillVideoSizes()
{
    // Emptying the chooser first lets the method run again without doubling the entries.
    cmbVideoSize.Clear();
    cmbVideoSize.AddItem(QStringLiteral("Ganzer Bildschirm"));
    // 0 stands for the full screen; it cannot clash with a percentage, as the smallest one below
    // is 50.
    cmbVideoSize.SetItemData(cmbVideoSize.NewIndex(), 0);
    for (int32_t percent : {50, 100, 150, 200, 250, 300, 400, 500}) {
        cmbVideoSize.AddItem(QString::number(percent) + u'%');
        // The item data holds the plain percentage, so the entry "150%" carries 150 and the choice
        // can be read without parsing its text.
        cmbVideoSize.SetItemData(cmbVideoSize.NewIndex(), percent);
    }
}

void frmMain::FillFolderObjectList()
{
    // Sorting is switched on before the first entry goes in, so each one is placed as it is added.
    Library().FolderObjectChooser().SetSorted(true);
    Library().FolderObjectChooser().Clear();
    // The leading space matches the prefix given to the object captions below. With that character
    // equal, the bracket decides, and it sorts ahead of digits and letters, which keeps this entry
    // in front of ordinary captions.
    Library().FolderObjectChooser().AddItem(QStringLiteral(" (Keines)"));
    // 0 points at the empty element at the start of the file vector, so choosing this entry looks
    // up an empty name and needs no special case.
    Library().FolderObjectChooser().SetItemData(Library().FolderObjectChooser().NewIndex(), 0);
    std::vector<QString> files;
    FillDataFileList(Library().FolderObjectChooser(), files, modKorvi::AppPath + QStringLiteral("FldObjs"),
                     QStringLiteral("kfd"), QStringLiteral(" "));
    // The library page takes over the vector that the item data indexes. Chooser and vector must
    // come from the same fill, otherwise the numbers would lead to other files.
    Library().SetFolderObjectFiles(std::move(files));
}

void frmMain::FillCoverList()
{
    // Here too the rows are sorted by caption, so a design is found through its item data and not
    // through its row.
    lstDesign.SetSorted(true);
    lstDesign.Clear();
    // The names go straight into CoverDesignNames, and the captions get no prefix because this
    // list has no entry for "none". Its numbers start at 1, and no row carries 0.
    FillDataFileList(lstDesign, CoverDesignNames, modKorvi::AppPath + QStringLiteral("Covers"),
                     QStringLiteral("kcv"), QString());
}

void frmMain::ChooseTipOfTheDay()
{
    // The registry holds the number of the tip shown last, counted from 1; without a value the
    // default 0 makes the first start show tip 1. The sum is formed in 64 bits, so even the
    // largest 32-bit value can be raised by one without overflow.
    int64_t k =
        int64_t(modRegTools::GetLong(kMainKey, QStringLiteral("LastTip"), 0, registry::HKEY_CURRENT_USER)) +
        1;
    // After the last tip the round starts again: a stored 31 gives 32, which is above the table
    // size and becomes 1. An oversized stored value ends up at 1 as well.
    if (k > int64_t(Tips().size()))
        k = 1;
    // Saved at once, so the next start moves on even if this one ends early. The cast back to 32
    // bits loses nothing, because the value is at most the table size by now.
    modRegTools::SaveLong(kMainKey, QStringLiteral("LastTip"), int32_t(k), registry::HKEY_CURRENT_USER);
    // The upper bound already holds here, but a negative stored value can still leave k below 1.
    // From -1, for example, k is 0: TipOfTheDay keeps its value, 0 is saved, and the next start
    // shows tip 1. The table counts from 0, hence k - 1.
    if (k >= 1 && k <= int64_t(Tips().size()))
        TipOfTheDay = Tips()[size_t(k - 1)];
}
