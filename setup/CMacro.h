#pragma once
// One macro group of a package description: a small script of file and
// registry commands run at fixed moments of installing and uninstalling.

#include "core/CStructuredFileGroup.h"
#include "platform/registry/Registry.h"

#include <QString>

#include <memory>

class CPackage;

class CMacro {
public:
    // The group as read from the description; null when it has none.
    std::shared_ptr<CStructuredFileGroup> Group;

    // Runs the group's commands for the package; nothing without a group.
    void Execute(CPackage& Package) const;

    // Splits a full key path "HKEY_CURRENT_USER\...", "HKEY_LOCAL_MACHINE\..."
    // or "HKEY_CLASSES_ROOT\..." into its root and the path below it; a path
    // without one of these roots lies below HKEY_CURRENT_USER.
    static QString SplitRegistryRoot(const QString& Key, registry::HKEY& Root);

    // The marker of a missing argument or value.
    static const QString Invalid;

private:
    void RunGroup(CPackage& Package, const CStructuredFileGroup& Group) const;
    void RunCommand(CPackage& Package, const CStructuredFileGroup& Command) const;
};
