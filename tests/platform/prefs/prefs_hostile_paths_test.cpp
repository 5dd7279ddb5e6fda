// The preference file at awkward places: not a file, behind links, beside stale temporaries,
// shared by two games, on a disk that refuses the save.
#include "platform/prefs/preference_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "support/engine_fixture.h"

namespace tt {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting lets callers compare whole listings and pick entries
    // by position.
    std::sort(names.begin(), names.end());
    return names;
}

// The plain tests here have no fixture, so this supplies a log that is already silenced.
struct Quiet {
    Quiet() { log.setQuiet(true); }
    Log log;
};

void makeSocket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a short fixed array. snprintf cuts a longer path to fit and still terminates it,
    // so the temporary folder's path has to be short for the socket to land where the test looks.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    // bind creates the socket's entry in the folder, and closing the descriptor leaves it there
    // with nobody listening.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
    ::close(fd);
}

TEST(PreferencePaths, ThatAreNoFileAreRefusedAndNothingIsMoved) {
    struct Case {
        const char* name;
        void (*arrange)(const fs::path& at);
        const char* fault;
    };
    // Opening a pipe for reading normally blocks until something opens it for writing, so a store
    // that just opened its path would hang on the pipe case. The device is reached through a link,
    // so the type that counts is the target's.
    const Case cases[] = {
        {"folder with someone's files",
         [](const fs::path& at) {
             fs::create_directory(at);
             std::ofstream(at / "notes.txt") << "keep me";
         },
         "is a folder"},
        {"pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, "is a pipe"},
        {"socket", [](const fs::path& at) { makeSocket(at); }, "is a socket"},
        {"link to a device", [](const fs::path& at) { fs::create_symlink("/dev/null", at); }, "is a device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path at = dir.path() / "p";
        c.arrange(at);
        // Taken before the store opens, so that anything the constructor adds shows up as well.
        const auto before = namesIn(dir.path());
        Quiet quiet;
        {
            PreferenceStore store(at, quiet.log);
            store.setInt("Music", 1);
            EXPECT_FALSE(store.save());
            EXPECT_THAT(store.savesRefused(), HasSubstr(c.fault));
        }
        // Compared once the store is gone: no lock file, temporary or set-aside copy may have
        // appeared beside the path.
        EXPECT_EQ(namesIn(dir.path()), before);
        // True only for the folder case, whose content must have survived.
        if (fs::is_directory(at)) {
            EXPECT_EQ(readText(at / "notes.txt"), "keep me");
        }
        // Opening and the failed save together log a single line, so the refusal is not repeated
        // for each attempt.
        ASSERT_EQ(quiet.log.history().size(), 1u);
        EXPECT_THAT(quiet.log.history()[0], HasSubstr(at.string()));
        EXPECT_THAT(quiet.log.history()[0], HasSubstr(c.fault));
    }
}

TEST(PreferencePaths, ASaveWritesThroughLinksIntoTheTargetsFolder) {
    struct Case {
        const char* name;
        fs::path (*link)(const fs::path& dir, const fs::path& target);
    };
    const Case cases[] = {
        {"absolute", [](const fs::path& d, const fs::path& t) { fs::create_symlink(t, d / "prefs.json"); return d; }},
        {"relative", [](const fs::path& d, const fs::path&) {
             // A relative link is resolved from the folder that holds it, here links, and not from
             // the working directory.
             fs::create_symlink("../real/prefs.json", d / "prefs.json");
             return d;
         }},
        {"link to a link", [](const fs::path& d, const fs::path& t) {
             // prefs.json leads to middle.json, which leads to the target. Following only one step
             // would put the new file in place of middle.json.
             fs::create_symlink(t, d / "middle.json");
             fs::create_symlink("middle.json", d / "prefs.json");
             return d;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir root;
        const fs::path real = root.path() / "real";
        const fs::path links = root.path() / "links";
        fs::create_directories(real);
        fs::create_directories(links);
        const fs::path target = real / "prefs.json";
        std::ofstream(target) << R"({"format": 1, "ints": {"Music": 1}})";
        c.link(links, target);
        const auto linksBefore = namesIn(links);
        Quiet quiet;
        PreferenceStore store(links / "prefs.json", quiet.log);
        EXPECT_EQ(store.getInt("Music", 0), 1);
        store.setInt("Music", 2);
        ASSERT_TRUE(store.save()) << quiet.log.history().back();

        // A rename onto the link's own path would have replaced the link with a plain file.
        EXPECT_TRUE(fs::is_symlink(links / "prefs.json"));
        EXPECT_EQ(namesIn(links), linksBefore) << "no temporary or copy beside the link";
        EXPECT_THAT(readText(target), HasSubstr("\"Music\": 2"));
        // The lock file sits beside the target too, so games that reach the file through different
        // links meet at the same lock.
        EXPECT_THAT(namesIn(real), ElementsAre("prefs.json", "prefs.json.lock"));
    }
}

TEST(PreferencePaths, ABrokenFileBehindALinkIsSetAsideAtItsTarget) {
    test::TempDir root;
    const fs::path target = root.write("real/prefs.json", "not json");
    fs::create_symlink(target, root.path() / "prefs.json");
    Quiet quiet;
    PreferenceStore store(root.path() / "prefs.json", quiet.log);
    ASSERT_TRUE(store.save());
    EXPECT_TRUE(fs::is_symlink(root.path() / "prefs.json"));
    const auto names = namesIn(target.parent_path());
    // Sorted, the names are prefs.json, the broken copy and prefs.json.lock, since b comes before
    // l. That puts the copy at index 1.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_THAT(names[1], HasSubstr("prefs.json.broken-"));
    EXPECT_EQ(readText(target.parent_path() / names[1]), "not json");
}

TEST(PreferencePaths, StaleTemporariesOfKilledSavesGoAtStart) {
    test::TempDir dir;
    // This process has no save under way when the store opens, so a temporary with its number must
    // come from an earlier process that had the same id.
    const std::string ours = std::to_string(::getpid());
    // 99999999 is past the kernel's largest process id, so no process has it.
    for (const std::string& name : std::vector<std::string>{"prefs.json.tmp-99999999", "prefs.json.tmp-" + ours})
        dir.write(name, "{\"format\": 1");
    // Not ours to remove: a live process's save, another file's, and names that are no temporary of ours.
    const std::vector<std::string> kept = {"other.json.tmp-99999999", "prefs.json", "prefs.json.tmp-1",
                                           "prefs.json.tmp-x9", "prefs.json.tmp-"};
    // Process 1 is always running, so prefs.json.tmp-1 counts as a live save; x9 and the empty
    // suffix are no process ids. prefs.json gets valid content so that it is not set aside.
    for (const std::string& name : kept) dir.write(name, name == "prefs.json" ? "{\"format\": 1}" : "x");
    Quiet quiet;
    PreferenceStore store(dir.path() / "prefs.json", quiet.log);
    std::vector<std::string> expected = kept;
    // Opening the store creates the lock file even though nothing is saved.
    expected.push_back("prefs.json.lock");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(dir.path()), expected);
    EXPECT_THAT(quiet.log.history(), IsEmpty());
}

TEST(PreferenceLock, ASecondGameOnTheSameFileRunsWithoutSaving) {
    test::TempDir dir;
    const fs::path file = dir.path() / "prefs.json";
    Quiet first;
    // Held in an optional so that reset can destroy the store, and with it the lock, in the middle
    // of the test.
    std::optional<PreferenceStore> running(std::in_place, file, first.log);
    running->setInt("Music", 1);
    ASSERT_TRUE(running->save());
    {
        Quiet second;
        // Both stores live in one process, so the lock has to conflict between two stores and not
        // just between two processes. Classic POSIX record locks, which belong to the process,
        // would let the second one in.
        PreferenceStore other(file, second.log);
        EXPECT_EQ(other.getInt("Music", 0), 1) << "it still reads what is saved";
        other.setInt("Music", 7);
        EXPECT_FALSE(other.save());
        EXPECT_THAT(readText(file), HasSubstr("\"Music\": 1"));
        ASSERT_EQ(second.log.history().size(), 1u);
        EXPECT_THAT(second.log.history()[0], HasSubstr("another game is using " + file.string()));
        EXPECT_THAT(other.takeSaveNotices(), ElementsAre(HasSubstr("another game")));
    }
    running->setInt("Music", 2);
    EXPECT_TRUE(running->save()) << "the first game keeps saving";
    // Once the first game is gone, the next one takes the lock.
    running.reset();
    Quiet third;
    PreferenceStore next(file, third.log);
    EXPECT_TRUE(next.save());
    EXPECT_THAT(third.log.history(), IsEmpty());
}

// A save that fails tells the player once for each kind of failure, and every later save tries again.
TEST(SaveNotices, ComeOnceForEachKindOfFailureAndSavingRetries) {
    test::TempDir root;
    const fs::path file = root.path() / "data" / "prefs.json";
    Quiet quiet;
    PreferenceStore store(file, quiet.log);
    store.setInt("Music", 1);
    // A plain file takes the name of the folder that the save needs. It is written after the store
    // has opened, so opening meets no fault.
    root.write("data", "a file where the folder should be");

    EXPECT_FALSE(store.save());
    EXPECT_THAT(store.takeSaveNotices(), ElementsAre("Progress could not be saved: Not a directory"));
    EXPECT_FALSE(store.save());
    EXPECT_THAT(store.takeSaveNotices(), IsEmpty()) << "the same failure again is not news";

    fs::remove(root.path() / "data");
    // Now the folder exists, but the target is itself a folder with something in it. The error
    // differs from the last one, so the player is told again.
    fs::create_directories(file / "in the way");
    EXPECT_FALSE(store.save());
    EXPECT_THAT(store.takeSaveNotices(), ElementsAre("Progress could not be saved: Is a directory"));

    // With the obstacle gone, the same store saves without being reopened, still holding the value
    // set at the start.
    fs::remove_all(file);
    EXPECT_TRUE(store.save());
    EXPECT_THAT(readText(file), HasSubstr("\"Music\": 1"));
    // Three saves failed but only two notices came: the repeated failure is logged, not announced.
    EXPECT_EQ(quiet.log.history().size(), 3u) << "each failed save still logs its line";
}

}  // namespace
}  // namespace tt
