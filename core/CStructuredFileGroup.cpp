/*
 * Holds the tree of a structured file and converts it from and to lines. A group owns its children
 * through Items, which keeps them in file order and finds the keyed ones through a hash of
 * positions. Load builds the tree with an explicit stack of open groups, while Save walks it
 * recursively. Children are only ever appended, so a stored position stays valid.
 */
#include "core/CStructuredFileGroup.h"

#include "platform/sys/Convert.h"
#include "platform/sys/TextFile.h"

namespace {

// Every key passes through here on both storing and lookup; a key folded on one side only would
// not be found.
QString Folded(const QString& key)
{
    return key.toCaseFolded();
}

QString TrimTrailingSpaces(const QString& text)
{
    qsizetype last = text.size();
    while (last > 0 && text.at(last - 1) == u' ')
        --last;
    return text.left(last);
}

bool SameName(const QString& a, const QString& b)
{
    return a.toLower() == b.toLower();
}

} // namespace

// ---------------------------------------------------------------- items

CStructuredFileItems::Entry CStructuredFileItems::Item(int32_t Index) const
{
    if (Index < 1 || Index > Count())
        return nullptr;
    return items_[size_t(Index) - 1];
}

CStructuredFileItems::Entry CStructuredFileItems::Item(const QString& Key) const
{
    const auto it = keys_.constFind(Folded(Key));
    return it == keys_.cend() ? nullptr : items_[*it];
}

bool CStructuredFileItems::KeyExists(const QString& Key) const
{
    return keys_.contains(Folded(Key));
}

bool CStructuredFileItems::Add(Entry item, const QString& Key)
{
    const QString folded = Folded(Key);
    if (keys_.contains(folded))
        return false;
    // The size before the append is the zero-based position of the new child, so this must come
    // before push_back.
    keys_.insert(folded, items_.size());
    items_.push_back(std::move(item));
    return true;
}

// Without a key, the child is reachable by number or iteration only, and several list entries of
// one name can stand side by side.
void CStructuredFileItems::Add(Entry item)
{
    items_.push_back(std::move(item));
}

// ---------------------------------------------------------------- group

QString CStructuredFileGroup::GetValue(const QString& Name, const QString& DefaultValue) const
{
    if (!ItemExists(Name))
        return DefaultValue;
    // Properties and named groups share the keys, so the child found may be a group; the cast then
    // gives null.
    const auto prop = std::dynamic_pointer_cast<CStructuredFileProp>(Items.Item(Name));
    return prop ? prop->Value : DefaultValue;
}

void CStructuredFileGroup::SetValue(const QString& Name, const QString& Value)
{
    if (ItemExists(Name)) {
        if (const auto prop = std::dynamic_pointer_cast<CStructuredFileProp>(Items.Item(Name)))
            prop->Value = Value;
        return;
    }
    Items.Add(std::make_shared<CStructuredFileProp>(Name, Value), Name);
}

bool CStructuredFileGroup::ItemExists(const QString& Name) const
{
    return Items.KeyExists(Name);
}

// Writes the children but not this group's own tags, which the caller's loop adds around the
// nested call. The root therefore appears without tags.
void CStructuredFileGroup::Save(QStringList& ff, int32_t Indent) const
{
    const QString pad(qMax(Indent, 0), u' ');
    for (const auto& item : Items) {
        if (const auto* group = dynamic_cast<const CStructuredFileGroup*>(item.get())) {
            const QString name = sys::OneLine(group->GroupName);
            if (group->CollectionItem)
                ff << pad + u'[' + name + u']';
            else
                ff << pad + u'<' + name + u'>';
            group->Save(ff, Indent + 1);
            if (group->CollectionItem)
                ff << pad + QStringLiteral("[/") + name + u']';
            else
                ff << pad + QStringLiteral("</") + name + u'>';
        } else if (const auto* prop = dynamic_cast<const CStructuredFileProp*>(item.get())) {
            // A name alone is read back by Load as a property with an empty value, so the equals
            // sign can be dropped.
            if (prop->Value.isEmpty())
                ff << pad + sys::OneLine(prop->Name);
            else
                ff << pad + sys::OneLine(prop->Name) + u'=' + sys::OneLine(prop->Value);
        }
    }
}

int32_t CStructuredFileGroup::Load(const QStringList& lines, qsizetype& next)
{
    // The groups being read, innermost last; read without recursion, so deep
    // nesting cannot exhaust the stack.
    std::vector<CStructuredFileGroup*> open{this};

    while (next < lines.size()) {
        const QString line = sys::TrimSpaces(lines.at(next++)).toString();
        if (line.isEmpty())
            continue;
        CStructuredFileGroup* current = open.back();
        const qsizetype n = line.size();

        // Closing tags must be tested before opening ones, since "</a>" also starts with < and
        // ends with >. For "</abc>" n is 6, and mid(2, 3) leaves "abc".
        if (line.startsWith(u"</") && line.endsWith(u'>')) {
            if (current->CollectionItem ||
                !SameName(sys::TrimSpaces(line.mid(2, n - 3)).toString(), current->GroupName))
                return FormatError;
            open.pop_back();
        } else if (line.startsWith(u"[/") && line.endsWith(u']')) {
            if (!current->CollectionItem ||
                !SameName(sys::TrimSpaces(line.mid(2, n - 3)).toString(), current->GroupName))
                return FormatError;
            open.pop_back();
        } else if ((line.startsWith(u'<') && line.endsWith(u'>')) ||
                   (line.startsWith(u'[') && line.endsWith(u']'))) {
            // The stack also holds the group being read, so a size of 257 means that 256 levels
            // are already open below it.
            if (int32_t(open.size()) > MaxNesting)
                return FormatError;
            auto group = std::make_shared<CStructuredFileGroup>();
            group->GroupName = sys::TrimSpaces(line.mid(1, n - 2)).toString();
            group->CollectionItem = line.startsWith(u'[');
            if (group->CollectionItem)
                current->Items.Add(group);
            else if (!current->Items.Add(group, group->GroupName))
                return DuplicateKeyError;
            open.push_back(group.get());
        } else {
            auto prop = std::make_shared<CStructuredFileProp>();
            const qsizetype eq = line.indexOf(u'=');
            // Only the first equals sign separates: "a = b=c" gives the name "a" and the value "
            // b=c", with its leading space kept.
            if (eq >= 0) {
                prop->Name = TrimTrailingSpaces(line.left(eq));
                prop->Value = line.mid(eq + 1);
            } else {
                prop->Name = line;
            }
            // Copied because prop is moved from in the same call that needs the name.
            const QString key = prop->Name;
            if (!current->Items.Add(std::move(prop), key))
                return DuplicateKeyError;
        }
        if (open.empty())
            return 0; // this group's closing tag
    }
    return 0;
}
