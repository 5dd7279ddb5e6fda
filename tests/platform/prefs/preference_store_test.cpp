/*
 * Exercises a store of int and float preferences kept in a JSON file, through its public calls and
 * through the bytes it leaves on disk. A shared fixture gives each test a fresh temporary folder,
 * a file path inside it and a quiet log. The usual path is to set values, save, open another store
 * on the same path and compare, with the log history showing whether anything was reported.
 * Malformed files come from a table that drives a parameterised suite. The last test forks child
 * processes that save in a loop, kills them, and checks that the file left behind holds one whole
 * version.
 */
#include "platform/prefs/preference_store.h"
#include "platform/prefs/prefs_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace tt {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Owns one uniquely named folder for the length of a scope and removes it with its contents at the
// end. Copying is deleted because two owners would both remove the same folder.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string, and
        // path_ may be taken from the pattern only after the call.
        std::string pattern = (fs::temp_directory_path() / "tt-prefs-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        // With the error_code overload a file system error does not throw out of the destructor,
        // which would end the process. A folder that cannot be removed is simply left behind.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string, so comparing with non-empty text also catches a missing file.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& file, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the caller opens a store on the file.
    std::ofstream(file, std::ios::binary) << text;
}

// Matches the part anywhere in an entry's file name, without descending into subfolders. Results
// come in directory order, which is unspecified, and a missing folder throws.
std::vector<fs::path> filesContaining(const fs::path& dir, const std::string& part) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(part) != std::string::npos) found.push_back(entry.path());
    }
    return found;
}

// Built in two steps: GCC 12 gives a false -Wrestrict on "literal" + std::to_string(n).
std::string numbered(const char* prefix, std::size_t n) {
    std::string key(prefix);
    key += std::to_string(n);
    return key;
}

// Comparing bit patterns tells -0.0f from 0.0f, which == treats as equal.
bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

class PreferenceStoreTest : public ::testing::Test {
protected:
    PreferenceStoreTest() { log.setQuiet(true); }

    // Must stay declared before file, whose initialiser calls dir.path(): members are built in
    // declaration order.
    TempDir dir;
    fs::path file = dir.path() / "prefs.json";
    Log log;
};

TEST_F(PreferenceStoreTest, ReadsGiveTheDefaultUntilAValueIsSet) {
    PreferenceStore store(file, log);
    EXPECT_EQ(store.getInt("Music"), 0);
    EXPECT_EQ(store.getInt("Music", 1), 1);
    EXPECT_EQ(store.getFloat("TiltSensitivity", 0.45f), 0.45f);
    EXPECT_FALSE(store.hasKey("Music"));

    // Zero is also what getInt falls back to, so only the read with default 1 and hasKey can show
    // that it was really stored.
    store.setInt("Music", 0);
    store.setFloat("TiltSensitivity", 0.8f);
    EXPECT_EQ(store.getInt("Music", 1), 0);
    EXPECT_EQ(store.getFloat("TiltSensitivity", 0.45f), 0.8f);
    EXPECT_TRUE(store.hasKey("Music"));
    EXPECT_TRUE(log.history().empty());
}

TEST_F(PreferenceStoreTest, ReadingWithTheOtherTypeGivesTheReadersDefault) {
    PreferenceStore store(file, log);
    store.setInt("Controls", 2);
    store.setFloat("TiltSensitivity", 0.8f);
    // Controls exists as the int 2, yet the float read gives 0.5 and not 2.0: values are not
    // converted between types.
    EXPECT_EQ(store.getFloat("Controls", 0.5f), 0.5f);
    EXPECT_EQ(store.getInt("TiltSensitivity", 7), 7);
    EXPECT_EQ(store.getInt("TiltSensitivity"), 0);
}

TEST_F(PreferenceStoreTest, SettingTheOtherTypeReplacesTheValue) {
    {
        PreferenceStore store(file, log);
        store.setInt("Key", 3);
        store.setFloat("Key", 0.25f);
        // Getting -1 back shows that the int 3 is gone, not merely hidden behind the float.
        EXPECT_EQ(store.getInt("Key", -1), -1);
        store.setFloat("Other", 1.5f);
        store.setInt("Other", 4);
        EXPECT_EQ(store.getFloat("Other", -1.0f), -1.0f);
        EXPECT_EQ(store.keys(), (std::vector<std::string>{"Key", "Other"}));
        ASSERT_TRUE(store.save());
    }
    // A stale copy under the old type would make the file hold the key twice.
    PreferenceStore reloaded(file, log);
    EXPECT_TRUE(log.history().empty()) << log.history().front();
    EXPECT_EQ(reloaded.getFloat("Key", 0), 0.25f);
    EXPECT_EQ(reloaded.getInt("Other"), 4);
}

TEST_F(PreferenceStoreTest, DeleteAllEmptiesTheStoreAndReachesTheFileOnlyBySave) {
    PreferenceStore store(file, log);
    store.setInt("Music", 1);
    store.setFloat("TiltSensitivity", 0.5f);
    ASSERT_TRUE(store.save());

    store.deleteAll();
    EXPECT_TRUE(store.keys().empty());
    EXPECT_FALSE(store.hasKey("Music"));
    // The temporary store reads the file as last saved, so it still finds both keys while the
    // first store is already empty in memory.
    EXPECT_EQ(PreferenceStore(file, log).keys().size(), 2u);

    ASSERT_TRUE(store.save());
    EXPECT_TRUE(PreferenceStore(file, log).keys().empty());
}

// What a save on quit goes by: a value that differs from the file's, not merely a write.
TEST_F(PreferenceStoreTest, KnowsWhetherItHoldsChangesTheFileLacks) {
    writeText(file, "{\"format\": 1, \"ints\": {\"Music\": 1}, \"floats\": {\"TiltSensitivity\": 0.5}}");
    const std::pair<const char*, std::function<void(PreferenceStore&)>> cases[] = {
        {"the same value again", [](PreferenceStore& s) { s.setInt("Music", 1); }},
        {"changed and changed back", [](PreferenceStore& s) { s.setInt("Music", 0); s.setInt("Music", 1); }},
        {"a new key", [](PreferenceStore& s) { s.setInt("level0Training0", 1); }},
        {"a float changed", [](PreferenceStore& s) { s.setFloat("TiltSensitivity", 0.45f); }},
        {"everything deleted", [](PreferenceStore& s) { s.deleteAll(); }},
    };
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        PreferenceStore store(file, log);
        EXPECT_FALSE(store.hasUnsavedChanges());
        const std::string before = store.toJson();
        change(store);
        // The expected answer is worked out from the JSON. Changing Music to 0 and back to 1 gives
        // the starting text again, so false is expected; a new key alters the text, so true is.
        EXPECT_EQ(store.hasUnsavedChanges(), store.toJson() != before);
    }
    // No case above saved, so the file still has Music at 1 and setting 0 is a real change.
    PreferenceStore store(file, log);
    store.setInt("Music", 0);
    ASSERT_TRUE(store.hasUnsavedChanges());
    ASSERT_TRUE(store.save());
    EXPECT_FALSE(store.hasUnsavedChanges());
    // A fresh install starts with nothing to save.
    EXPECT_FALSE(PreferenceStore(dir.path() / "none" / "prefs.json", log).hasUnsavedChanges());
}

TEST_F(PreferenceStoreTest, SaveWritesSortedPrettyJson) {
    PreferenceStore store(file, log);
    EXPECT_EQ(store.toJson(), "{\n  \"format\": 1,\n  \"ints\": {},\n  \"floats\": {}\n}\n");

    // Music is set before Effects, so the sorted order expected below cannot come from insertion
    // order.
    store.setInt("Music", 1);
    store.setInt("Effects", 0);
    store.setFloat("TiltSensitivity", 0.45f);
    store.setFloat("Whole", 2.0f);
    const std::string expected = R"({
  "format": 1,
  "ints": {
    "Effects": 0,
    "Music": 1
  },
  "floats": {
    "TiltSensitivity": 0.45,
    "Whole": 2.0
  }
}
)";
    EXPECT_EQ(store.toJson(), expected);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(readText(file), expected);
}

TEST_F(PreferenceStoreTest, SaveAndReloadKeepEveryValueExactly) {
    // Both zeros, the limits of the normal and denormal ranges, 2^24, where floats stop holding
    // every whole number, and the float right after 1, which differs from it only in the last bit.
    const std::vector<float> edges = {0.0f, -0.0f, 0.1f, 0.45f, 1.0f / 3.0f, 16777216.0f, 1e-30f, 3e38f,
                                      FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, -FLT_TRUE_MIN,
                                      std::nextafter(1.0f, 2.0f)};
    const std::vector<int> ints = {0, -1, 1, INT_MIN, INT_MAX};
    // The fixed seed makes a failing value turn up again on the next run.
    std::mt19937 random(7);
    std::vector<float> floats = edges;
    while (floats.size() < 3000) {
        // Taking 32 random bits as a float reaches every sign and exponent, tiny denormals
        // included. Infinities and NaNs are dropped because setFloat refuses them.
        float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(value)) floats.push_back(value);
    }
    // The empty key, characters that JSON must escape, a bare control character and multi-byte
    // UTF-8. The index of each key serves as its value.
    const std::vector<std::string> oddKeys = {"", "quote\"back\\slash", "tab\tnew\nline", "\x01", "Grüße ✓"};

    std::vector<std::string> savedKeys;
    std::string savedJson;
    {
        // Gone before the reload, as a game is before the next one starts (it would hold the lock).
        PreferenceStore store(file, log);
        // The prefixes keep float and int names apart. A name used for both types would keep only
        // the value set last.
        for (std::size_t i = 0; i < floats.size(); ++i) store.setFloat(numbered("f", i), floats[i]);
        for (std::size_t i = 0; i < ints.size(); ++i) store.setInt(numbered("i", i), ints[i]);
        for (std::size_t i = 0; i < oddKeys.size(); ++i) store.setInt(oddKeys[i], static_cast<int>(i));
        ASSERT_TRUE(store.save());
        savedKeys = store.keys();
        savedJson = store.toJson();
    }
    EXPECT_EQ(readText(file), savedJson);

    PreferenceStore reloaded(file, log);
    ASSERT_TRUE(log.history().empty()) << log.history().front();
    EXPECT_EQ(reloaded.keys(), savedKeys);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        // A missing key would come back as NaN, whose bits match none of the stored floats, so it
        // cannot pass unnoticed.
        float back = reloaded.getFloat(numbered("f", i), NAN);
        EXPECT_TRUE(sameBits(back, floats[i])) << std::hexfloat << floats[i] << " came back as " << back;
    }
    // 99 is not among the stored ints or the indices of the odd keys, so a lost key shows as a
    // mismatch.
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(reloaded.getInt(numbered("i", i), 99), ints[i]);
    for (std::size_t i = 0; i < oddKeys.size(); ++i) EXPECT_EQ(reloaded.getInt(oddKeys[i], 99), static_cast<int>(i));
    EXPECT_EQ(reloaded.toJson(), savedJson);
}

// Reading back exactly is not enough: a float is written with the fewest digits that do it.
TEST_F(PreferenceStoreTest, FloatsAreWrittenWithTheFewestDigitsThatReadBack) {
    // The smallest denormal is about 1.4e-45, yet 1e-45 is enough because no other float lies
    // nearer to it. The float after 1 needs all eight digits, since 1.000000 would read back as 1.
    const std::pair<float, std::string> cases[] = {
        {0.45f, "0.45"}, {0.1f, "0.1"}, {2.0f, "2.0"}, {-0.0f, "-0.0"}, {1.0f / 3.0f, "0.33333334"},
        {std::nextafter(1.0f, 2.0f), "1.0000001"}, {16777216.0f, "16777216.0"}, {1e-30f, "1e-30"},
        {FLT_MAX, "3.4028235e+38"}, {FLT_TRUE_MIN, "1e-45"}};
    for (const auto& [value, text] : cases) {
        PreferenceStore store(file, log);
        store.setFloat("v", value);
        // The newline pins the end of the number, so 0.45 does not match a longer 0.450000018. It
        // follows directly because v is the only entry in its map and takes no comma.
        EXPECT_THAT(store.toJson(), HasSubstr("\"v\": " + text + "\n"));
    }
}

TEST_F(PreferenceStoreTest, MissingFileAndFolderAreAFreshInstall) {
    fs::path nested = dir.path() / "data" / "tideline" / "prefs.json";
    PreferenceStore store(nested, log);
    EXPECT_TRUE(store.keys().empty());
    EXPECT_TRUE(log.history().empty());
    // Opening the store on a missing path logged nothing. The save then has to create both missing
    // folder levels before it can write the file.
    store.setInt("level0Training", 1);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(PreferenceStore(nested, log).getInt("level0Training"), 1);
    EXPECT_TRUE(filesContaining(nested.parent_path(), ".tmp-").empty());
}

// A file that must load without a log line, with the complete set of entries expected from it. The
// number of keys is compared as well, so an extra entry fails the case too.
struct AcceptedFile {
    const char* name;
    const char* text;
    std::vector<std::pair<std::string, int>> ints;
    std::vector<std::pair<std::string, float>> floats;
};

TEST_F(PreferenceStoreTest, AcceptsEveryValidFileAndToleratesMissingMaps) {
    // FLT_MAX is about 3.40282347e38, so 3.4028235 times 10^38 is slightly above it when read as a
    // double. That is also how the store itself writes FLT_MAX, so a range check made before
    // rounding to float would reject the store's own files.
    const std::vector<AcceptedFile> cases = {
        {"no maps", R"({"format": 1})", {}, {}},
        {"empty maps", R"({"floats": {}, "ints": {}, "format": 1})", {}, {}},
        {"32-bit limits", R"({"format": 1, "ints": {"lo": -2147483648, "hi": 2147483647}})",
         {{"lo", INT_MIN}, {"hi", INT_MAX}}, {}},
        {"float written as integer", R"({"format": 1, "floats": {"T": 1}})", {}, {{"T", 1.0f}}},
        {"exponent", R"({"format": 1, "floats": {"T": 4.5E-1}})", {}, {{"T", 0.45f}}},
        {"just above FLT_MAX rounds to it", R"({"format": 1, "floats": {"T": 3.4028235e38}})", {}, {{"T", FLT_MAX}}},
    };
    for (const auto& accepted : cases) {
        SCOPED_TRACE(accepted.name);
        writeText(file, accepted.text);
        // A log for each case keeps one case's messages from failing the next.
        Log quiet;
        quiet.setQuiet(true);
        PreferenceStore store(file, quiet);
        EXPECT_TRUE(quiet.history().empty()) << quiet.history().front();
        EXPECT_EQ(store.keys().size(), accepted.ints.size() + accepted.floats.size());
        for (const auto& [key, value] : accepted.ints) EXPECT_EQ(store.getInt(key, 99), value) << key;
        for (const auto& [key, value] : accepted.floats) EXPECT_EQ(store.getFloat(key, 99), value) << key;
    }
}

// The text is a std::string because some cases contain NUL bytes, at which a C string would end.
struct BrokenFile {
    const char* name;
    std::string text;
    const char* fault;  // part of the log line that says what is wrong
};

// Inherits the shared fixture, so every table row runs with its own folder and log.
class BrokenFileTest : public PreferenceStoreTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenFileTest, IsKeptAsideWithOneLineAndTheStoreStartsEmpty) {
    const BrokenFile& broken = GetParam();
    writeText(file, broken.text);

    // Construction alone does the work checked below: it reads the file, finds the fault, moves
    // the file aside and logs.
    PreferenceStore store(file, log);

    EXPECT_TRUE(store.keys().empty());
    // The file is moved, not copied, so the path is free for the next save.
    EXPECT_FALSE(fs::exists(file));
    auto aside = filesContaining(dir.path(), "prefs.json.broken-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readText(aside[0]), broken.text);
    // One line has to carry everything a user needs: the path that failed, what was wrong with it
    // and where the old content now lies.
    ASSERT_EQ(log.history().size(), 1u);
    const std::string& line = log.history()[0];
    EXPECT_THAT(line, HasSubstr(file.string()));
    EXPECT_THAT(line, HasSubstr(broken.fault));
    EXPECT_THAT(line, HasSubstr(aside[0].string()));
}

// Positions count from 1. In TrailingComma, column 35 is the brace right after the comma; in
// TextAfterNul the object before the NUL takes 13 bytes, so the NUL is byte 14. Texts with NULs
// are given an explicit length. The number cases sit just past a limit: 2147483648 is INT_MAX + 1
// and 18446744073709551616 is 2^64. 1e39 fits a double but not a float, and 1e400 fits neither.
const BrokenFile brokenFiles[] = {
    {"EmptyFile", "", "parse error at line 1, column 1"},
    {"TrailingComma", R"({"format": 1, "ints": {"Music": 1,}})", "parse error at line 1, column 35"},
    {"CutShort", R"({"format": 1, "ints": {"Music": 1)", "parse error"},
    {"NotUtf8", "{\"format\": 1, \"ints\": {\"M\xff\": 1}}", "ill-formed UTF-8"},
    {"BinaryJunk", std::string("\0\x89PNG", 5), "a NUL byte at byte 1"},
    {"TextAfterNul", std::string("{\"format\": 1}\0{\"junk\"", 22), "a NUL byte at byte 14"},
    {"DeepNesting", std::string(75000, '[') + std::string(75000, ']'), "nested more than 16 deep"},
    {"DeepValue", "{\"format\": 1, \"ints\": {\"K\": " + std::string(5000, '[') + std::string(5000, ']') + "}}",
     "nested more than 16 deep"},
    {"TopLevelArray", R"([{"format": 1}])", "top level is array"},
    {"TopLevelNumber", "1", "top level is number"},
    {"NoFormat", R"({"ints": {"Music": 1}})", "no \"format\""},
    {"FutureFormat", R"({"format": 2})", "\"format\" is number 2"},
    {"FormatAsText", R"({"format": "1"})", "\"format\" is string"},
    {"UnknownMember", R"({"format": 1, "strings": {}})", "unknown member \"strings\""},
    {"IntsNotAnObject", R"({"format": 1, "ints": [1]})", "\"ints\" is array"},
    {"FloatsNotAnObject", R"({"format": 1, "floats": 0.5})", "\"floats\" is number"},
    {"IntAsText", R"({"format": 1, "ints": {"Music": "1"}})", "ints.Music is string"},
    {"IntWithFraction", R"({"format": 1, "ints": {"Music": 1.5}})", "ints.Music is number 1.5"},
    {"IntAsBool", R"({"format": 1, "ints": {"Music": true}})", "ints.Music is boolean"},
    {"IntAsObject", R"({"format": 1, "ints": {"Music": {"on": 1}}})", "ints.Music is object"},
    {"IntTooBig", R"({"format": 1, "ints": {"Music": 2147483648}})", "outside the 32-bit range"},
    {"IntTooSmall", R"({"format": 1, "ints": {"Music": -2147483649}})", "outside the 32-bit range"},
    {"IntBeyond64Bits", R"({"format": 1, "ints": {"Music": 18446744073709551616}})", "ints.Music is number"},
    {"FloatAsNull", R"({"format": 1, "floats": {"Tilt": null}})", "floats.Tilt is null"},
    {"FloatAsText", R"({"format": 1, "floats": {"Tilt": "0.5"}})", "floats.Tilt is string"},
    {"FloatTooBig", R"({"format": 1, "floats": {"Tilt": 1e39}})", "outside the float range"},
    {"FloatBeyondDouble", R"({"format": 1, "floats": {"Tilt": 1e400}})", "1e400"},
    {"KeyInBothMaps", R"({"format": 1, "ints": {"K": 1}, "floats": {"K": 1.0}})", "\"K\" is in both"},
    {"DuplicateKey", R"({"format": 1, "ints": {"K": 1, "K": 2}})", "duplicate key \"K\""},
    {"DuplicateEmptyKey", R"({"format": 1, "ints": {"": 1, "": 2}})", "duplicate key \"\""},
};

// The row name becomes part of the test name, where GoogleTest accepts no spaces or punctuation
// and no duplicates, so names in the table must be unique single words.
INSTANTIATE_TEST_SUITE_P(Table, BrokenFileTest, ::testing::ValuesIn(brokenFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, EachBrokenFileKeepsItsOwnAsideCopy) {
    for (const char* text : {"first", "second", "third"}) {
        writeText(file, text);
        // Opening the store moves the bad file away, so the next round writes a new file at the
        // same path. The rounds normally fall within one second, so a time stamp alone would not
        // keep the copies apart.
        PreferenceStore store(file, log);
    }
    auto aside = filesContaining(dir.path(), "prefs.json.broken-");
    std::vector<std::string> texts;
    for (const auto& path : aside) texts.push_back(readText(path));
    EXPECT_THAT(texts, ::testing::UnorderedElementsAre("first", "second", "third"));
}

TEST_F(PreferenceStoreTest, AsideNameIsUtcStampedAndCountsUpWhenTaken) {
    const std::time_t stamp = 1709622489;  // 2024-03-05 07:08:09 UTC
    // The stamp is passed in, so the expected name depends on neither the clock nor the local time
    // zone: 07:08:09 on 5 March 2024 becomes 20240305-070809.
    const std::string base = (dir.path() / "prefs.json.broken-20240305-070809").string();
    EXPECT_EQ(prefs::asideName(file, stamp).string(), base);
    // A name is taken once a file stands there, so each write pushes the next call one suffix
    // further: none, then -1, then -2.
    writeText(base, "x");
    EXPECT_EQ(prefs::asideName(file, stamp).string(), base + "-1");
    writeText(base + "-1", "x");
    EXPECT_EQ(prefs::asideName(file, stamp).string(), base + "-2");
}

TEST_F(PreferenceStoreTest, ValuesTheFileCannotHoldAreRefused) {
    PreferenceStore store(file, log);
    store.setFloat("Tilt", 0.5f);
    // JSON has no way to write NaN or infinity. A refused set must leave the earlier 0.5 in place
    // rather than delete or zero it.
    store.setFloat("Tilt", NAN);
    store.setFloat("Tilt", INFINITY);
    store.setFloat("Tilt", -INFINITY);
    // The byte 0xff never occurs in UTF-8, so this key could not be written as valid JSON text.
    store.setInt("Bad\xff", 1);
    EXPECT_EQ(store.getFloat("Tilt", 0), 0.5f);
    EXPECT_EQ(store.keys(), std::vector<std::string>{"Tilt"});
    // One line for each refused call: NaN, the two infinities and the bad key.
    ASSERT_EQ(log.history().size(), 4u);
    EXPECT_THAT(log.history()[0], HasSubstr("Tilt"));
    ASSERT_TRUE(store.save());
    EXPECT_EQ(PreferenceStore(file, log).getFloat("Tilt", 0), 0.5f);
}

// A way to make a save fail. arrange spoils the place around the target path, and osError is the
// system's message expected inside the log line.
struct UnwritablePlace {
    const char* name;
    void (*arrange)(const fs::path& file);
    const char* osError;
};

TEST_F(PreferenceStoreTest, ASaveThatFailsSaysWhyAndKeepsMemory) {
    // The first case puts a plain file where the parent folder belongs, so the path leads through
    // something that is no folder. The second puts a non-empty folder at the target itself, which
    // renaming a file onto it cannot replace.
    const UnwritablePlace places[] = {
        {"folder is a file", [](const fs::path& f) { writeText(f.parent_path(), "not a folder"); }, "Not a directory"},
        {"target is a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }, "Is a directory"},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        TempDir root;
        fs::path target = root.path() / "tideline" / "prefs.json";
        Log saveLog;
        saveLog.setQuiet(true);
        PreferenceStore store(target, saveLog);
        store.setInt("Music", 0);
        // The place is spoiled only after the store has opened on a path that does not exist yet,
        // so the failure arises in save and not in the constructor.
        place.arrange(target);

        EXPECT_FALSE(store.save());

        EXPECT_EQ(store.getInt("Music", 1), 0);
        ASSERT_EQ(saveLog.history().size(), 1u);
        EXPECT_THAT(saveLog.history()[0], HasSubstr(target.string()));
        EXPECT_THAT(saveLog.history()[0], HasSubstr(place.osError));
        // In the first case the parent is a plain file, and listing it would throw.
        if (fs::is_directory(target.parent_path())) {
            EXPECT_TRUE(filesContaining(target.parent_path(), ".tmp-").empty());
        }
    }
}

// One version of a large store; every value depends on the version so a mix of two versions shows.
void fillVersion(PreferenceStore& store, int version) {
    store.setInt("Version", version);
    // In version 2 level3 is 2 * 7 + 3 = 17, in version 3 it is 24, so no int keeps its value from
    // one version to the next. The keys are the same in every version, so each fill replaces the
    // whole content.
    for (int i = 0; i < 800; ++i) store.setInt(numbered("level", i), version * 7 + i);
    for (int i = 0; i < 200; ++i) store.setFloat(numbered("tilt", i), static_cast<float>(version) + i / 7.0f);
}

// Tells the parent through `ready` once the store is loaded, so kills land in the save loop however slow the build.
[[noreturn]] void saveVersionsForever(const fs::path& file, int firstVersion, int ready) {
    Log quiet;
    quiet.setQuiet(true);
    PreferenceStore store(file, quiet);
    // _exit skips the exit handlers and the buffered output that the child inherited from the test
    // process through fork. Codes 3 and 4 reach the parent as a normal exit, which it reports as a
    // failure, not as a kill.
    if (::write(ready, "r", 1) != 1) ::_exit(4);
    for (int version = firstVersion;; ++version) {
        fillVersion(store, version);
        if (!store.save()) ::_exit(3);
    }
}

// Averages three rounds of filling and saving, with the opening of the store left out of the time.
// The first round creates the file and the other two replace it.
std::chrono::microseconds timeOfOneSaveCycle(const fs::path& file) {
    Log quiet;
    quiet.setQuiet(true);
    PreferenceStore store(file, quiet);
    auto start = std::chrono::steady_clock::now();
    for (int version = 0; version < 3; ++version) {
        fillVersion(store, version);
        store.save();
    }
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) / 3;
}

TEST_F(PreferenceStoreTest, KillingASaveAtAnyMomentLeavesACompleteFile) {
    const auto cycle = timeOfOneSaveCycle(dir.path() / "timing.json");
    std::mt19937 random(20240501);
    // Delays reach up to three cycles: if one takes 2000 microseconds, kills land anywhere from 0
    // to 6000 after the ready signal, so they hit different points of filling and saving. The
    // timing run used another file, so prefs.json does not exist yet.
    std::uniform_int_distribution<long> delayMicros(0, 3 * cycle.count());
    int lastVersion = -1;
    int rounds = 0;
    // Stops at the first failure, so that the file which caused it is not overwritten by later
    // rounds.
    for (; rounds < 300 && !HasFailure(); ++rounds) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never returns from this call, so it cannot go on to run the rest of the test.
        // Its versions continue after the last one seen on disk.
        if (child == 0) saveVersionsForever(file, lastVersion + 1, ready[1]);
        ::close(ready[1]);
        char signal = 0;
        // The parent has closed its own write end, so a child that dies early gives end of file, a
        // read of 0, instead of blocking here for ever.
        EXPECT_EQ(::read(ready[0], &signal, 1), 1) << "the saver died before it was ready";
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        // Waiting until the child is gone ensures that nothing writes the file while it is read
        // below.
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself, status " << status;

        // A kill before the first completed save leaves no file. That is acceptable only while no
        // version has been seen yet.
        if (!fs::exists(file)) {
            EXPECT_EQ(lastVersion, -1) << "the file vanished after round " << rounds;
            continue;
        }
        Log readLog;
        readLog.setQuiet(true);
        PreferenceStore onDisk(file, readLog);
        ASSERT_TRUE(readLog.history().empty()) << "round " << rounds << ": " << readLog.history().front();
        int version = onDisk.getInt("Version", -1);
        // Equal means the kill came before a new save completed. A smaller number would mean that
        // a finished save was undone.
        EXPECT_GE(version, lastVersion);
        // Serves only to build the expected JSON in memory. It is never saved, so its path stays
        // empty and each round starts from an empty store.
        PreferenceStore expected(dir.path() / "never-written.json", readLog);
        fillVersion(expected, version);
        EXPECT_EQ(onDisk.toJson(), expected.toJson()) << "round " << rounds << " left a mix of versions";
        lastVersion = version;
    }
    // The loop also ends early on a failure, so the count confirms that all rounds ran.
    EXPECT_EQ(rounds, 300);
    EXPECT_GT(lastVersion, 0) << "no save ever completed; the kills came too early to test anything";
    EXPECT_TRUE(filesContaining(dir.path(), ".broken-").empty());
}

} // namespace
} // namespace tt
