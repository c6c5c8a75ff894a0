/*
 * Turns the tree below one root key into store-file text and back. Serialize walks the keys depth
 * first and writes a section with the full path for each, followed by its values. Parse goes line
 * by line, remembers the key named by the last section header and sets the values that follow on
 * it, building the tree with AddSubkey and SetValue. In memory a value holds its final bytes, so
 * writing converts them to readable text and reading rebuilds them with TextData and NumberData.
 * Sub-keys must stay sorted by CompareNames, since lookups use a binary search.
 */
#include "platform/registry/RegistryTree.h"

#include "platform/sys/TextFile.h"

#include <QStringDecoder>
#include <QStringList>

namespace registry::detail {

// Folding to upper case decides the order as well as equality: "ab" comes before "a_" because B is
// 0x42 and _ is 0x5F, while a lower-case b would come after it. A change here would break the
// search in lists sorted by the old rule.
int CompareNames(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = QChar::toUpper(a[i].unicode());
        const char16_t y = QChar::toUpper(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    // With equal beginnings the shorter name comes first, so Main sorts before Main2.
    return a.size() < b.size() ? -1 : 1;
}

// ---------------------------------------------------------------- tree

Key* Key::FindSubkey(const QString& subName) const
{
    auto it = std::lower_bound(
        subkeys.begin(), subkeys.end(), subName,
        [](const std::unique_ptr<Key>& k, const QString& n) { return CompareNames(k->name, n) < 0; });
    // The search stops at the first name that is not smaller, which may be a different name or the
    // end, so equality is tested separately.
    if (it != subkeys.end() && SameName((*it)->name, subName))
        return it->get();
    return nullptr;
}

// An existing key keeps the case of its own name: adding "software" where "Software" exists
// returns the old key unchanged. The name is taken as one part and is not split at "\".
Key* Key::AddSubkey(const QString& subName, bool* created)
{
    auto it = std::lower_bound(
        subkeys.begin(), subkeys.end(), subName,
        [](const std::unique_ptr<Key>& k, const QString& n) { return CompareNames(k->name, n) < 0; });
    if (it != subkeys.end() && SameName((*it)->name, subName)) {
        if (created)
            *created = false;
        return it->get();
    }
    auto key = std::make_unique<Key>();
    key->name = subName;
    // The key lives on the heap, so this pointer and those to its siblings stay valid when a later
    // insert moves the vector's entries.
    Key* result = key.get();
    subkeys.insert(it, std::move(key));
    if (created)
        *created = true;
    return result;
}

// Erasing the entry frees the key with its whole subtree, so pointers to any key in that subtree
// are dead afterwards.
bool Key::RemoveSubkey(const QString& subName)
{
    for (auto it = subkeys.begin(); it != subkeys.end(); ++it) {
        if (SameName((*it)->name, subName)) {
            subkeys.erase(it);
            return true;
        }
    }
    return false;
}

// The result points into the values vector; adding or removing a value can make it invalid.
Value* Key::FindValue(const QString& valueName)
{
    for (Value& v : values)
        if (SameName(v.name, valueName))
            return &v;
    return nullptr;
}

bool Key::SetValue(const QString& valueName, DWORD type, const QByteArray& data)
{
    if (Value* v = FindValue(valueName)) {
        if (v->type == type && v->data == data)
            return false;
        // Only type and data are replaced, so the value keeps its place in the creation order and
        // the case of its name.
        v->type = type;
        v->data = data;
        return true;
    }
    values.push_back(Value{valueName, type, data});
    return true;
}

bool Key::RemoveValue(const QString& valueName)
{
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (SameName(it->name, valueName)) {
            values.erase(it);
            return true;
        }
    }
    return false;
}

// Runs of separators collapse: "\A\\B\" gives A and B, and an empty path gives an empty list,
// which stands for the starting key itself.
QStringList SplitPath(const QString& path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

QString TextOf(const QByteArray& utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

// The result ends in exactly one zero byte: "Ab" gives 41 62 00, and an empty text gives a single
// 00.
QByteArray TextData(const QString& text)
{
    QByteArray data = text.toUtf8();
    // A text ends at its first zero character, as a stored string does.
    const qsizetype zero = data.indexOf('\0');
    if (zero >= 0)
        data.truncate(zero);
    data.append('\0');
    return data;
}

QByteArray NumberData(DWORD number)
{
    QByteArray data(4, '\0');
    // The shifts make the byte order independent of the machine: 258 is 0x102 and gives 02 01 00
    // 00.
    for (int i = 0; i < 4; ++i)
        data[i] = char((number >> (8 * i)) & 0xFF);
    return data;
}

// ---------------------------------------------------------------- writing

namespace {

const char kHex[] = "0123456789abcdef";

// A key name as one part of a key path: the path separator, the escape
// character and control characters are written as %XX.
void AppendKeyName(QByteArray& out, const QString& name)
{
    // Escaping works on UTF-8 bytes. Bytes of characters beyond ASCII are 0x80 or higher and pass
    // unchanged, while "50%" becomes "50%25", so that DecodeKeyName does not take a literal
    // percent sign for an escape.
    const QByteArray utf8 = name.toUtf8();
    for (char c : utf8) {
        const auto u = uchar(c);
        if (c == '%' || c == '\\' || u < 0x20 || u == 0x7F) {
            out.append('%');
            out.append(kHex[u >> 4]);
            out.append(kHex[u & 15]);
        } else {
            out.append(c);
        }
    }
}

// Line breaks must be escaped because Parse cuts the file into lines before it looks at quotes; a
// raw one would split the value in two.
void AppendQuoted(QByteArray& out, const QString& text)
{
    out.append('"');
    const QByteArray utf8 = text.toUtf8();
    for (char c : utf8) {
        const auto u = uchar(c);
        switch (c) {
        case '\\':
            out.append("\\\\");
            break;
        case '"':
            out.append("\\\"");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            if (u < 0x20 || u == 0x7F) {
                out.append("\\x");
                out.append(kHex[u >> 4]);
                out.append(kHex[u & 15]);
            } else {
                out.append(c);
            }
        }
    }
    out.append('"');
}

void AppendValue(QByteArray& out, const Value& v)
{
    // The bare @ cannot be confused with a value named "@", since that name is written in quotes.
    if (v.name.isEmpty())
        out.append('@');
    else
        AppendQuoted(out, v.name);
    out.append('=');
    switch (v.type) {
    case REG_SZ: {
        // The terminating zero is part of the data in memory but not of the file; TextData puts it
        // back on reading.
        QByteArray text = v.data;
        if (text.endsWith('\0'))
            text.chop(1);
        out.append("sz:");
        AppendQuoted(out, TextOf(text));
        break;
    }
    case REG_DWORD: {
        // Reverses NumberData: 02 01 00 00 gives 2 + 256 = 258. Data shorter than four bytes
        // counts as having zeros in the high places.
        DWORD n = 0;
        for (int i = 0; i < 4 && i < v.data.size(); ++i)
            n |= DWORD(uchar(v.data[i])) << (8 * i);
        out.append("dword:");
        out.append(QByteArray::number(n));
        break;
    }
    default:
        // Empty data leaves "hex:" with nothing after it, which ParseValue reads back as no bytes.
        out.append("hex:");
        for (qsizetype i = 0; i < v.data.size(); ++i) {
            if (i > 0)
                out.append(',');
            out.append(kHex[uchar(v.data[i]) >> 4]);
            out.append(kHex[uchar(v.data[i]) & 15]);
        }
        break;
    }
    out.append('\n');
}

// path is already escaped and goes out as it is. A key without values still gets its header,
// otherwise an empty key would be lost on the next read.
void AppendKey(QByteArray& out, const Key& key, const QByteArray& path)
{
    out.append('\n');
    out.append('[');
    out.append(path);
    out.append("]\n");
    for (const Value& v : key.values)
        AppendValue(out, v);
    for (const auto& sub : key.subkeys) {
        QByteArray subPath = path;
        if (!subPath.isEmpty())
            subPath.append('\\');
        AppendKeyName(subPath, sub->name);
        AppendKey(out, *sub, subPath);
    }
}

} // namespace

QByteArray Serialize(const Key& root, const QString& rootName)
{
    QByteArray out;
    out.append("; Tesmo settings: ");
    out.append(rootName.toUtf8());
    out.append('\n');
    // The root needs no section to exist, so "[]" is written only when it has values. Parse splits
    // the empty path into no names and so lands on the root.
    if (!root.values.empty()) {
        out.append("\n[]\n");
        for (const Value& v : root.values)
            AppendValue(out, v);
    }
    for (const auto& sub : root.subkeys) {
        QByteArray path;
        AppendKeyName(path, sub->name);
        AppendKey(out, *sub, path);
    }
    return out;
}

// ---------------------------------------------------------------- reading

namespace {

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// A key name with its %XX escapes undone.
bool DecodeKeyName(const QString& part, QString* name)
{
    // Bytes are gathered first and decoded together, because one character may span several
    // escapes: %C3%A4 is a single letter.
    QByteArray utf8;
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (part[i] == QLatin1Char('%')) {
            // Both digits must be there: "%41" has size 3 and passes at i = 0, while "%4" fails
            // and makes the whole name unsound.
            if (i + 2 >= part.size())
                return false;
            const int hi = HexDigit(part[i + 1]);
            const int lo = HexDigit(part[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            utf8.append(char(hi * 16 + lo));
            i += 2;
        } else {
            utf8.append(QString(part[i]).toUtf8());
        }
    }
    *name = TextOf(utf8);
    return !name->isEmpty();
}

// A quoted text starting at pos; pos ends after the closing quote.
bool ReadQuoted(const QString& line, qsizetype& pos, QString* text)
{
    if (pos >= line.size() || line[pos] != QLatin1Char('"'))
        return false;
    ++pos;
    QString out;
    while (pos < line.size()) {
        const QChar c = line[pos++];
        if (c == QLatin1Char('"')) {
            *text = out;
            return true;
        }
        if (c != QLatin1Char('\\')) {
            out.append(c);
            continue;
        }
        // A backslash as the last character has nothing to escape, so the text is unsound.
        if (pos >= line.size())
            return false;
        const QChar e = line[pos++];
        switch (e.unicode()) {
        case '\\':
            out.append(QLatin1Char('\\'));
            break;
        case '"':
            out.append(QLatin1Char('"'));
            break;
        case 'n':
            out.append(QLatin1Char('\n'));
            break;
        case 'r':
            out.append(QLatin1Char('\r'));
            break;
        case 't':
            out.append(QLatin1Char('\t'));
            break;
        case 'x': {
            if (pos + 1 >= line.size())
                return false;
            const int hi = HexDigit(line[pos]);
            const int lo = HexDigit(line[pos + 1]);
            if (hi < 0 || lo < 0)
                return false;
            // The number becomes a character directly, not a UTF-8 byte; for the control
            // characters AppendQuoted writes this way the two are the same.
            out.append(QChar(char16_t(hi * 16 + lo)));
            pos += 2;
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

bool OnlyBlanksFrom(const QString& line, qsizetype pos)
{
    for (; pos < line.size(); ++pos)
        if (!IsBlank(line[pos]))
            return false;
    return true;
}

// A value line: name, type and data.
bool ParseValue(const QString& line, qsizetype pos, Value* value)
{
    // The caller has made sure that pos is inside the line and at a quote or @. On failure value
    // may be partly filled and must be dropped.
    if (line[pos] == QLatin1Char('@')) {
        value->name.clear();
        ++pos;
    } else if (!ReadQuoted(line, pos, &value->name)) {
        return false;
    }
    if (pos >= line.size() || line[pos] != QLatin1Char('='))
        return false;
    ++pos;
    const QStringView rest = QStringView(line).mid(pos);
    if (rest.startsWith(QLatin1String("sz:"))) {
        pos += 3;
        QString text;
        if (!ReadQuoted(line, pos, &text) || !OnlyBlanksFrom(line, pos))
            return false;
        value->type = REG_SZ;
        value->data = TextData(text);
        return true;
    }
    if (rest.startsWith(QLatin1String("dword:"))) {
        const QStringView digits = rest.mid(6).trimmed();
        // Ten digits are enough for 4294967295 and keep the sum far below the limit of 64 bits, so
        // the range check after the loop can be trusted to see the true number.
        if (digits.isEmpty() || digits.size() > 10)
            return false;
        uint64_t n = 0;
        for (QChar c : digits) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            n = n * 10 + (c.unicode() - '0');
        }
        if (n > 0xFFFFFFFFull)
            return false;
        value->type = REG_DWORD;
        value->data = NumberData(DWORD(n));
        return true;
    }
    if (rest.startsWith(QLatin1String("hex:"))) {
        const QStringView bytes = rest.mid(4).trimmed();
        QByteArray data;
        if (!bytes.isEmpty()) {
            for (QStringView b : bytes.split(QLatin1Char(','))) {
                b = b.trimmed();
                // Each part must be two digits: "01, 2f" is accepted, while "1,2f" and a trailing
                // comma, which leaves an empty part, reject the line.
                if (b.size() != 2)
                    return false;
                const int hi = HexDigit(b[0]);
                const int lo = HexDigit(b[1]);
                if (hi < 0 || lo < 0)
                    return false;
                data.append(char(hi * 16 + lo));
            }
        }
        value->type = REG_BINARY;
        value->data = data;
        return true;
    }
    return false;
}

} // namespace

void Parse(const QByteArray& content, Key& root)
{
    qsizetype start = 0;
    if (content.startsWith("\xEF\xBB\xBF"))
        start = 3;
    // Null means there is no key to receive values: before the first header, and after a header
    // that was not sound.
    Key* current = nullptr;
    while (start < content.size()) {
        const qsizetype end = content.indexOf('\n', start);
        if (end < 0)
            break; // cut off: the last line is not whole
        QByteArray bytes = content.mid(start, end - start);
        start = end + 1;
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        const QString line = sys::DecodeTextLine(bytes);
        qsizetype pos = 0;
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
        if (pos >= line.size() || line[pos] == QLatin1Char(';') || line[pos] == QLatin1Char('#'))
            continue;
        if (line[pos] == QLatin1Char('[')) {
            // Cleared before the header is checked, so values below an unsound header are skipped
            // instead of ending up in the previous key.
            current = nullptr;
            // The closing bracket is looked for from the end, so a key name may itself contain
            // "]": "[a]b]" names the key a]b.
            qsizetype close = line.size() - 1;
            while (close > pos && IsBlank(line[close]))
                --close;
            if (close <= pos || line[close] != QLatin1Char(']'))
                continue;
            const QString path = line.mid(pos + 1, close - pos - 1);
            QList<QString> names;
            bool sound = true;
            // The path is split before the escapes are undone, so a %5C inside a name does not act
            // as a separator. Names are collected first so that an unsound part leaves no
            // half-built path in the tree.
            for (const QString& part : SplitPath(path)) {
                QString name;
                if (!DecodeKeyName(part, &name)) {
                    sound = false;
                    break;
                }
                names.append(name);
            }
            if (!sound)
                continue;
            // Missing parents are created on the way, and a key whose header appears twice is
            // continued, not replaced.
            Key* key = &root;
            for (const QString& name : names)
                key = key->AddSubkey(name);
            current = key;
            continue;
        }
        if (!current || (line[pos] != QLatin1Char('"') && line[pos] != QLatin1Char('@')))
            continue;
        Value value;
        // When a name occurs twice in one key, the later line wins but the value keeps its first
        // position.
        if (ParseValue(line, pos, &value))
            current->SetValue(value.name, value.type, value.data);
    }
}

} // namespace registry::detail
