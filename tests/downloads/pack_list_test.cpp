/*
 * Checks the pack list that WritePackList puts in the Game folder's ClientZips.txt: a fixed base
 * list of the game's 34 packs joined by CR LF, then at most one extra line. Each test points
 * state::GameDirectory at its own temporary folder, so what the writer produced can be read back
 * and compared byte for byte.
 */
#include "downloads/pack_list.h"

#include "state/program_state.h"
#include "platform/storage/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <unistd.h>
#include <vector>

using platform::Text;

namespace {

class PackListTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time from sharing one folder.
        m_game = std::filesystem::temp_directory_path() / ("wardrobe-game-" + std::to_string(::getpid()));
        // Clears whatever an earlier run with the same process id left, so the Game folder starts
        // empty.
        std::filesystem::remove_all(m_game);
        std::filesystem::create_directories(m_game / "Game");
        // WritePackList finds its target through this global; the PackList helper reads back from
        // the same Game/ClientZips.txt.
        state::GameDirectory = platform::PathText(m_game);
    }
    void TearDown() override { std::filesystem::remove_all(m_game); }

    Text PackList() const { return platform::ReadWholeFile(platform::PathText(m_game / "Game" / "ClientZips.txt")); }

    std::filesystem::path m_game;
};

TEST_F(PackListTest, TheBaseListHoldsTheGamesThirtyFourPacks) {
    // 667 bytes are 34 names plus the 33 CR LF pairs between them (66 bytes), so the names
    // themselves take 601.
    EXPECT_EQ(downloads::BasePackList.size(), 667u);
    EXPECT_EQ(platform::SplitText(downloads::BasePackList, "\r\n").size(), 34u);
    EXPECT_EQ(downloads::BasePackList.substr(0, 12), "Aatrox.zip\r\n");
    // The list ends on the last name with no line break after it; the writer adds CR LF only in
    // front of an extra name.
    EXPECT_EQ(downloads::BasePackList.substr(downloads::BasePackList.size() - 11), "\r\nYasuo.zip");
}

// The names are the game's own, misspellings included ("ParticleTextrues"): a "corrected" name
// would drop that pack from the game.
TEST_F(PackListTest, TheBaseListNamesThePacksInTheGamesOrder) {
    const std::vector<Text> names = {
        "Aatrox.zip", "Azir.zip",
        "CharacterAnimations.zip", "CharacterAnimations1.zip", "CharacterAnimations2.zip",
        "CharacterAnimations3.zip", "CharacterAnimations4.zip",
        "Characters.zip", "CharacterSkins.zip", "CharacterSkins1.zip",
        "CharacterTextures.zip", "CharacterTextures1.zip", "CharacterTextures2.zip",
        "CharacterTextures3.zip", "CharacterTextures4.zip", "CharacterTextures5.zip",
        "CharacterTextures6.zip", "CharacterTextures7.zip", "CharacterTextures8.zip",
        "CharacterTextures9.zip",
        "Datas.zip", "Datas1.zip", "Datas2.zip", "Datas3.zip",
        "Jinx.zip", "Loading.zip", "Lucian.zip", "Particles.zip",
        "ParticleTextrues.zip", "ParticleTextrues1.zip", "ParticleTextrues2.zip",
        "ParticleTextrues3.zip", "ParticleTextrues4.zip",
        "Yasuo.zip",
    };
    EXPECT_EQ(platform::SplitText(downloads::BasePackList, "\r\n"), names);
}

TEST_F(PackListTest, WritesTheBaseListAloneOrWithOnePack) {
    ASSERT_TRUE(downloads::WritePackList("皮肤.zip"));
    EXPECT_EQ(PackList(), downloads::BasePackList + "\r\n皮肤.zip");

    // Only the pack written last is listed; the file is rewritten whole, never appended to.
    ASSERT_TRUE(downloads::WritePackList("other.zip"));
    // The base 667 plus CR LF makes 669, and the 9 bytes of "other.zip" make 678, so nothing of
    // the earlier name is left.
    EXPECT_EQ(PackList().size(), 669u + 9u);

    ASSERT_TRUE(downloads::WritePackList());
    EXPECT_EQ(PackList(), downloads::BasePackList);

    // A given but empty name still ends the base list with a line break.
    ASSERT_TRUE(downloads::WritePackList(Text()));
    EXPECT_EQ(PackList(), downloads::BasePackList + "\r\n");
}

TEST_F(PackListTest, TheFileIsTheBaseListAndAtMostOneLineMore) {
    struct Case {
        std::optional<Text> name;
        Text tail;
        std::size_t size;
    };
    // A missing name and an empty one differ: the first leaves the base list alone at 667 bytes,
    // the second adds CR LF with nothing after it, 669 bytes.
    const Case cases[] = {
        {std::nullopt, "\r\nYasuo.zip", 667},
        {Text("A.zip"), "\r\nYasuo.zip\r\nA.zip", 674},
        {Text(), "\r\nYasuo.zip\r\n", 669},
        {Text("皮肤.zip"), "\r\nYasuo.zip\r\n\xC6\xA4\xB7\xF4.zip", 669 + 8},
    };
    for (const Case& c : cases) {
        // Every case has a different size, so the traced size tells which case failed.
        SCOPED_TRACE(c.size);
        ASSERT_TRUE(downloads::WritePackList(c.name));
        const Text list = PackList();
        EXPECT_EQ(list.size(), c.size);
        EXPECT_EQ(list.substr(list.size() - c.tail.size()), c.tail);
        // Whatever the name, the first 667 bytes are the base list unchanged.
        EXPECT_EQ(list.substr(0, 667), downloads::BasePackList);
    }
}

TEST_F(PackListTest, AGameFolderWithoutItsGameFolderIsNotWritten) {
    // With the Game subfolder gone the write fails; the writer does not create it.
    std::filesystem::remove_all(m_game / "Game");
    EXPECT_FALSE(downloads::WritePackList("x.zip"));
    // With no game directory set, even the base list alone is refused.
    state::GameDirectory = Text();
    EXPECT_FALSE(downloads::WritePackList());
}

} // namespace
