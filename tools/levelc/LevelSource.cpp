/*
 * Turns level source text into a CLevel with its title and waypoints, and writes a CLevel back as
 * such text. Parser walks the text line by line: lines starting with '|' are map rows looked up in
 * Legend, Title, Waypoint and Sprite lines fill their own fields, and any other keyword becomes
 * the next object record. Every parse error throws SourceError naming the source and line.
 * ReadSourceFile caps what it reads, and WriteLevelSource emits a Legend character per cell, a
 * Sprite line for each pairing the legend lacks, then the records, throwing where the level has no
 * text form.
 */
#include "LevelSource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "platform/FileStream.h"
#include "platform/GameError.h"
#include "platform/OddBytes.h"

namespace levelsrc {

namespace {

// Text of the source quoted in a message: a line of any length must not make a message of
// that length.
constexpr std::size_t MaxEcho = 40;

// A source is a page or two of text; anything near this size is not one, and is not read.
constexpr std::size_t MaxSourceBytes = 1024 * 1024;

// Names and text of the source go into messages with their control characters and their
// bytes that are not UTF-8 as \xNN: a message must neither drive the terminal it is printed on
// nor end early at a NUL.
std::string Quote(std::string_view text) { return platform::EscapeForTerminal(text); }

std::string Echo(std::string_view text)
{
    // The limit holds for the quoted text, whose escapes take four characters a byte.
    std::size_t keep = std::min(text.size(), MaxEcho);
    std::string quoted = Quote(text.substr(0, keep));
    // Example: 40 control bytes quote to 160 characters, so keep shrinks until the quoted text
    // fits in 40, at 10 bytes, and '...' marks the cut.
    while (quoted.size() > MaxEcho)
        quoted = Quote(text.substr(0, --keep));
    return keep < text.size() ? quoted + "..." : quoted;
}

bool IsControl(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Only ASCII controls and DEL count; bytes from 0x80 up, as in UTF-8 text, pass.
    return u < 0x20 || u == 0x7F;
}

// What a title line can carry back: no control character (a line break or a carriage return
// would not read back as the same title), no spaces at its ends (they are trimmed away).
bool HasTextForm(std::string_view title)
{
    // Parse rejects an empty Title and trims spaces, so a title failing here could not be read
    // back unchanged.
    return !title.empty() && title.front() != ' ' && title.back() != ' ' &&
           std::none_of(title.begin(), title.end(), IsControl);
}

class Parser {
public:
    Parser(std::string_view name) : name_(name) {}

    // line_ is the number of the line being parsed, counted from 1; after the loop it stays at the
    // last line, which the end-of-source errors report.
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw SourceError(Quote(name_) + ":" + std::to_string(line_) + ": " + what);
    }

    LevelSource Parse(std::string_view text)
    {
        LevelSource src;
        bool titled = false;
        int rows = 0;
        int records = 0;
        std::vector<bool> spriteSet(LevelCells, false);

        while (!text.empty()) {
            // Takes one line at a time; a last line without a newline is still read, and a
            // trailing newline adds no empty line.
            const auto end = text.find('\n');
            std::string_view line = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
            ++line_;
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (line.find('\t') != std::string_view::npos)
                Fail("tab in line; use spaces");

            // Map rows are recognised before splitting into words and must start in the first
            // column; they fill rows in order of appearance, whatever lines stand between them.
            if (!line.empty() && line.front() == '|') {
                if (rows == LevelSize)
                    Fail("more than 64 map rows");
                MapRow(src.Level, rows++, line.substr(1), spriteSet);
                continue;
            }
            words_ = Split(line);
            // Blank lines and lines whose first word begins with '#' are skipped.
            if (words_.empty() || words_[0].front() == '#')
                continue;
            const std::string_view key = words_[0];

            if (key == "Title") {
                if (titled)
                    Fail("second Title");
                // The first 'Title' in the line is the keyword, since only spaces can precede it;
                // the rest is trimmed at both ends but keeps inner spaces, so 'Title  Red  Moon '
                // gives 'Red  Moon'.
                const auto at = line.find("Title") + 5;
                src.Title = std::string(Trim(line.substr(at)));
                if (src.Title.empty())
                    Fail("empty Title");
                if (std::any_of(src.Title.begin(), src.Title.end(), IsControl))
                    Fail("control character in Title");
                titled = true;
            } else if (key == "Waypoint") {
                src.Waypoints.push_back(WaypointLine());
            } else if (key == "Sprite") {
                Want(4);
                const SpriteCode code = SpriteByName(words_[1]);
                const int col = Cell(2), row = Cell(3);
                // A Sprite line fails on a cell that an earlier map row already gave a sprite, as
                // well as on one named by an earlier Sprite line.
                if (spriteSet[CellIndex(col, row)])
                    Fail("cell " + std::to_string(col) + " " + std::to_string(row) +
                         " already has a sprite");
                spriteSet[CellIndex(col, row)] = true;
                src.Level.Sprites[CellIndex(col, row)] = code;
            } else {
                // Records take slots 0, 1, 2 and so on in the order their lines appear.
                if (records == MaxObjects)
                    Fail("more than 500 records");
                src.Level.Objects[records++] = Record(key);
            }
        }
        if (!titled)
            Fail("no Title");
        // Sprite lines may name a cell of a row that comes later, so the ground check waits.
        for (int i = 0; i < LevelCells; ++i) {
            if (src.Level.Sprites[i] != SpriteCode::None &&
                GroundFromStored(src.Level.Ground[i]) == GroundCode::Void)
                Fail("a sprite over a hole at " + std::to_string(i % LevelSize) + " " +
                     std::to_string(i / LevelSize));
        }
        return src;
    }

private:
    static std::string_view Trim(std::string_view s)
    {
        while (!s.empty() && s.front() == ' ')
            s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ')
            s.remove_suffix(1);
        return s;
    }

    static std::vector<std::string_view> Split(std::string_view line)
    {
        std::vector<std::string_view> words;
        std::size_t i = 0;
        while (i < line.size()) {
            // Only spaces separate words; tabs were rejected above, and runs of spaces give no
            // empty words.
            while (i < line.size() && line[i] == ' ')
                ++i;
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ')
                ++i;
            if (i > start)
                words.push_back(line.substr(start, i - start));
        }
        return words;
    }

    void MapRow(CLevel& level, int row, std::string_view cells, std::vector<bool>& spriteSet)
    {
        // Everything from a second '|' on is dropped, so a row may be closed with '|' as
        // WriteLevelSource writes it; columns past the row's end are left as they were.
        if (const auto bar = cells.find('|'); bar != std::string_view::npos)
            cells = cells.substr(0, bar);
        if (cells.size() > static_cast<std::size_t>(LevelSize))
            Fail("map row wider than 64 cells");
        for (std::size_t col = 0; col < cells.size(); ++col) {
            const LegendEntry* entry = nullptr;
            // Without a break, the last matching entry wins.
            for (const LegendEntry& e : Legend)
                if (e.Char == cells[col])
                    entry = &e;
            if (!entry)
                Fail("unknown map character '" + Echo(cells.substr(col, 1)) + "'");
            const int i = CellIndex(static_cast<int>(col), row);
            level.Ground[i] = StoredFromGround(entry->Ground);
            // A map character without a sprite leaves any sprite already in the cell.
            if (entry->Sprite != SpriteCode::None) {
                level.Sprites[i] = entry->Sprite;
                spriteSet[i] = true;
            }
        }
    }

    void Want(std::size_t count) const
    {
        if (words_.size() != count)
            Fail(Echo(words_[0]) + " takes " + std::to_string(count - 1) + " values");
    }

    long Integer(std::size_t word, long low, long high) const
    {
        const std::string_view w = words_[word];
        long value = 0;
        // from_chars accepts no leading '+' or spaces, and the check on end rejects trailing
        // characters such as '3x'; the range test is inclusive.
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
        if (ec != std::errc{} || end != w.data() + w.size())
            Fail("'" + Echo(w) + "' is not a whole number");
        if (value < low || value > high)
            Fail(Echo(w) + " is outside " + std::to_string(low) + ".." +
                 std::to_string(high));
        return value;
    }

    int Cell(std::size_t word) const { return static_cast<int>(Integer(word, 0, LevelSize - 1)); }
    std::int16_t Short(std::size_t word) const
    {
        return static_cast<std::int16_t>(Integer(word, std::numeric_limits<std::int16_t>::min(),
                                                 std::numeric_limits<std::int16_t>::max()));
    }

    double Real(std::size_t word, double low, double high) const
    {
        const std::string w(words_[word]);
        std::istringstream in(w);
        double value = 0;
        char rest = 0;
        // A second extraction that succeeds means characters follow the number, as in '1.5x'.
        if (!(in >> value) || (in >> rest))
            Fail("'" + Echo(w) + "' is not a number");
        // Written as a negated range test so that a NaN fails it too.
        if (!(value >= low && value <= high))
            Fail(Echo(w) + " is out of range");
        return value;
    }

    SpriteCode SpriteByName(std::string_view name) const
    {
        for (const SpriteName& s : SpriteNames)
            if (s.Name == name)
                return s.Code;
        // Fail never returns, so no return follows.
        Fail("unknown sprite '" + Echo(name) + "'");
    }

    LevelObject Record(std::string_view key) const
    {
        // Each kind sets only the fields its line carries; WriteLevelSource accepts only zero in
        // the others.
        LevelObject o;
        if (key == "BallStart") {
            Want(3);
            o.Kind = ObjectKind::BallStart;
            o.X = static_cast<std::int16_t>(Cell(1));
            o.Y = static_cast<std::int16_t>(Cell(2));
        } else if (key == "EnergyDrop") {
            Want(2);
            o.Kind = ObjectKind::EnergyDrop;
            o.X = Short(1);
        } else if (key == "Magnet" || key == "Repeller") {
            Want(5);
            o.Kind = key == "Magnet" ? ObjectKind::Magnet : ObjectKind::Repeller;
            o.X = static_cast<std::int16_t>(Cell(1));
            o.Y = static_cast<std::int16_t>(Cell(2));
            o.Arg1 = Short(3);
            o.Arg2 = Short(4);
        } else if (key == "Battery") {
            Want(4);
            o.Kind = ObjectKind::Battery;
            o.X = static_cast<std::int16_t>(Cell(1));
            o.Y = static_cast<std::int16_t>(Cell(2));
            o.Arg1 = Short(3);
        } else {
            Fail("unknown line '" + Echo(key) + "'");
        }
        return o;
    }

    Waypoint WaypointLine() const
    {
        // Keyword, col and row, then name-value pairs, so a valid line has an odd word count of at
        // least 3.
        if (words_.size() < 3 || words_.size() % 2 == 0)
            Fail("Waypoint takes col row and option pairs");
        Waypoint w;
        // Columns and rows may be fractional and become pixel positions at the cell's centre on a
        // 32 px grid: col 3 gives (3 + 0.5) × 32 = 112.
        w.X = (Real(1, 0, LevelSize - 0.5) + 0.5) * 32;
        w.Y = (Real(2, 0, LevelSize - 0.5) + 0.5) * 32;
        w.Line = line_;
        for (std::size_t i = 3; i < words_.size(); i += 2) {
            // An option may repeat; its last value stands.
            if (words_[i] == "speed")
                w.Speed = Real(i + 1, 0.1, 10);
            else if (words_[i] == "near")
                w.Near = Real(i + 1, 1, 256);
            else
                Fail("unknown Waypoint option '" + Echo(words_[i]) + "'");
        }
        return w;
    }

    // Views into the caller's name and text; both outlive the Parser, which lives only inside
    // ParseLevelSource.
    std::string_view name_;
    int line_ = 0;
    std::vector<std::string_view> words_;
};

}  // namespace

LevelSource ParseLevelSource(std::string_view text, std::string_view name)
{
    return Parser(name).Parse(text);
}

LevelSource LoadLevelSource(const std::filesystem::path& path)
{
    return ParseLevelSource(ReadSourceFile(path), path.string());
}

std::string ReadSourceFile(const std::filesystem::path& path)
{
    // Only a regular file opens, and without waiting: a pipe under a source's name would
    // otherwise hang the compiler.
    try {
        platform::FileStream file = platform::FileStream::OpenRead(path);
        std::string text;
        char block[65536];
        // Reads in 64 KiB blocks and stops as soon as the text passes MaxSourceBytes, so an
        // oversized file is never read whole.
        while (const std::size_t got = file.Read(block, sizeof block)) {
            text.append(block, got);
            if (text.size() > MaxSourceBytes)
                throw SourceError(Quote(path.string()) + ": larger than 1 MB, too large for a level source");
        }
        return text;
    } catch (const EGameError&) {
        throw SourceError(Quote(path.string()) + ": cannot read (not a regular file, or no access)");
    }
}

std::string WriteLevelSource(const CLevel& level, std::string_view title)
{
    // Checked first, since a title failing here would read back differently or not at all.
    if (!HasTextForm(title))
        throw SourceError("the title '" + Echo(title) +
                          "' has no text form: no control characters, no spaces at its ends");
    std::ostringstream out;
    out << "Title " << title << "\n";

    std::vector<std::string> rows;
    std::ostringstream extra;
    for (int row = 0; row < LevelSize; ++row) {
        std::string cells;
        for (int col = 0; col < LevelSize; ++col) {
            const int i = CellIndex(col, row);
            const GroundCode ground = GroundFromStored(level.Ground[i]);
            const SpriteCode sprite = level.Sprites[i];
            const LegendEntry* pick = nullptr;
            // The last legend entry matching both ground and sprite wins; if none does, the
            // ground-only character is written and the sprite goes on a separate Sprite line.
            for (const LegendEntry& e : Legend) {
                if (e.Ground == ground && e.Sprite == sprite)
                    pick = &e;
            }
            if (!pick) {
                for (const LegendEntry& e : Legend)
                    if (e.Ground == ground && e.Sprite == SpriteCode::None)
                        pick = &e;
                if (!pick)
                    throw SourceError("ground code " + std::to_string(int(ground)) + " at " +
                                      std::to_string(col) + " " + std::to_string(row) +
                                      " has no text form");
                const SpriteName* name = nullptr;
                for (const SpriteName& s : SpriteNames)
                    if (s.Code == sprite)
                        name = &s;
                // A sprite code the board does not know places nothing; it has no text form.
                if (!name)
                    throw SourceError("sprite code " + std::to_string(int(sprite)) + " at " +
                                      std::to_string(col) + " " + std::to_string(row) +
                                      " has no text form");
                // Parse rejects a sprite over a hole, so such a cell is refused here too.
                if (ground == GroundCode::Void)
                    throw SourceError("a sprite over a hole at " + std::to_string(col) + " " +
                                      std::to_string(row) + " has no text form");
                extra << "Sprite " << name->Name << " " << col << " " << row << "\n";
            }
            cells += pick->Char;
        }
        // Trailing ' ' cells and trailing empty rows are dropped.
        while (!cells.empty() && cells.back() == ' ')
            cells.pop_back();
        rows.push_back(cells);
    }
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    for (const std::string& r : rows)
        out << "|" << r << "|\n";
    out << extra.str();

    // Records keep their slots, so a free slot before a used one has no text form.
    int used = MaxObjects;
    // used ends just after the last slot that is not a default Free record.
    while (used > 0 && level.Objects[used - 1].Kind == ObjectKind::Free &&
           level.Objects[used - 1] == LevelObject{})
        --used;
    for (int s = 0; s < used; ++s) {
        const LevelObject& o = level.Objects[s];
        auto fail = [&] {
            throw SourceError("record " + std::to_string(s) + " has no text form");
        };
        if (o.Reserved != 0)
            fail();
        switch (o.Kind) {
        case ObjectKind::BallStart:
            // Coordinates must be unchanged by ClampToGrid, and fields the line does not carry
            // must be zero, or reading the line back would give a different record.
            if (o.Arg1 || o.Arg2 || ClampToGrid(o.X) != o.X || ClampToGrid(o.Y) != o.Y)
                fail();
            out << "BallStart " << o.X << " " << o.Y << "\n";
            break;
        case ObjectKind::EnergyDrop:
            if (o.Y || o.Arg1 || o.Arg2)
                fail();
            out << "EnergyDrop " << o.X << "\n";
            break;
        case ObjectKind::Magnet:
        case ObjectKind::Repeller:
            if (ClampToGrid(o.X) != o.X || ClampToGrid(o.Y) != o.Y)
                fail();
            out << (o.Kind == ObjectKind::Magnet ? "Magnet " : "Repeller ") << o.X << " " << o.Y
                << " " << o.Arg1 << " " << o.Arg2 << "\n";
            break;
        case ObjectKind::Battery:
            if (o.Arg2 || ClampToGrid(o.X) != o.X || ClampToGrid(o.Y) != o.Y)
                fail();
            out << "Battery " << o.X << " " << o.Y << " " << o.Arg1 << "\n";
            break;
        default:
            fail();
        }
    }
    return out.str();
}

}  // namespace levelsrc
