#pragma once
// A package: one installable product as its description (setup.ini) tells,
// with its files, registry keys, macro groups and installation status
// (status.ini).

#include "setup/CFile.h"
#include "setup/CMacro.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CPackage {
public:
    QString SourcePath;  // folder of the medium, without trailing separator
    QString PackagePath; // the package's folder below the setup folder
    QString InstalledIn;
    QString Name;
    QString Caption;
    QString Version;
    QString DefaultPath;
    QString EXEFile;
    QString InfoTip;
    QString StartMenuGroup;
    bool DefaultInStartMenu = false;
    bool DefaultOnDesktop = false;
    bool DefaultWinStart = false;
    bool AllowWinStart = false;
    CMacro OnInstall;
    CMacro OnUninstall;
    CMacro OnUpdate;
    CMacro OnUninstallAtUpdate;
    CMacro OnFreshInstall;
    CMacro OnCompleteUninstall;
    QStringList CreatedPaths; // folders the setup made for the package, each once
    bool Removed = false;
    QStringList RegKeys;
    std::vector<std::shared_ptr<CFile>> Files; // in description order
    bool LoadFailed = false;                   // the last Load found the description unusable
    QString LoadProblem;                       // what made it unusable, for the user; "" after success
    // LoadProblem of a description that could not be read at all.
    inline static const QString Unreadable =
        QStringLiteral("Die Datei fehlt, ist nicht lesbar oder ist beschädigt.");

    // Reads the description. A description that cannot be used (unreadable,
    // damaged, a key line where only groups may stand, a registration kind
    // that is no number from 0 to 4, two file names equal without regard to
    // case, a name or version that cannot form a package key) gives false and
    // leaves the package without files, so nothing of it is installed.
    bool Load(const QString& FileName);
    // Reads <PackagePath>/status.ini. Without a status the journal's
    // installation folder and files count; with neither, InstalledIn stays
    // empty ("not installed"). A status that cannot be read, has no header
    // or file list, or was cut short, and an empty or missing one of a
    // package that is registered as installed (a missing one beside a
    // journal only with the package's uninstall entry, as an interrupted
    // run leaves its journal), marks StatusDamaged: the files of the
    // description found in the installation folder (the one registered for
    // the program, else the journal's, else the default) count as installed
    // instead, and the folders the package's registry key names as made
    // for it. Never fails.
    void Load2();
    // Writes <PackagePath>/status.ini unless the package was removed; false
    // when it could not be written (the old file then stays) and when the
    // status there is damaged, which is never written over. A written status
    // holds what the journal held: the journal goes.
    bool SaveStatus() const;
    bool StatusDamaged = false;
    // True when the setup's records name the package as installed (its key
    // below the setup's packages key).
    bool IsRegistered() const;
    // True when the package's uninstall entry is there: it was installed
    // completely once.
    bool HasUninstallEntry() const;
    // Starts the journal when the setup registers the package, before any
    // file of it lands.
    void JournalRegistration() const;

    // The journal beside the status: every file the setup installs and every
    // folder it makes is added as it lands, so that an installation that
    // was killed half way is continued and removed completely later.
    QString JournalPath() const;
    void JournalFile(const CFile& file) const;
    // AddCreatedPath, and the folder into the journal and into the
    // package's registry key, where a lost status does not take it along.
    void RecordCreatedPath(const QString& folder);
    // Writes CreatedPaths into the package's registry key (when registered).
    void SaveCreatedPaths() const;
    // Makes folder with every missing folder above it, each recorded with
    // RecordCreatedPath: the uninstall takes them away when left empty.
    void CreateFolder(const QString& folder);
    // Notes a temporary copy before the installer writes it, so that what a
    // run killed during a copy left is found again.
    void RecordTemporaryCopy(const QString& path) const;
    // Notes the side name a repair moves an installed file to while the file
    // is installed again, before the move.
    void RecordSideCopy(const QString& side, const QString& installed) const;
    // Removes the temporary copies that the journal names and an interrupted
    // run left behind; a repair's side copy goes when its file is in place,
    // else it takes the file's place again.
    void RemoveLeftTemporaryCopies();
    void RemoveJournal() const;

private:
    void ReadStatus(const class CStructuredFile& file);
    void FindInstalledFiles();
    void ReadJournal();
    void Journal(const QStringList& fields) const;
    mutable QString journaledIn_;   // the installation folder the journal names last
    QStringList temporaryCopies_;   // the journal's temporary copies, as read
    QList<QStringList> sideCopies_; // the journal's side copies: side name, installed name

public:
    // Name, "_" and Version.
    QString PackageKey() const;
    // Caption, " (Version ", Version and ")": the name of this version.
    QString CaptionWithVersion() const;
    // The file with this source name (without regard to case); null when none.
    std::shared_ptr<CFile> File(const QString& name) const;
    // Adds a folder to CreatedPaths unless the same text is there already.
    void AddCreatedPath(const QString& folder);

    // A flag value of the description: true unless exactly "NO".
    static bool Flag(const QString& value);
};

// True when key can name a package's folder and registry key: not empty, at
// most 200 characters, no separator ("/" or "\"), none of the characters
// * ? : " < > | and no control character, not "." or "..", no blank at
// either end.
bool IsValidPackageKey(const QString& key);

// True when a part of the path is "..": it could lead out of the folder it
// is meant to stay in. "\" and "/" both separate parts, as the package
// descriptions were written for either.
bool HasParentParts(const QString& path);
