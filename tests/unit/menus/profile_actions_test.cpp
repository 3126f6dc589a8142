// The players screen: creating, choosing and deleting profiles, with the entries kept in record
// order, the create button's limit and a paused game's score recorded under a deleted name.

#include <gtest/gtest.h>

#include "field/game_files.h"
#include "platform/os/file_io.h"
#include "unit/menus/menu_fixture.h"

namespace {

// The tests set the records first and then call Rebuild, because the entries of the players screen
// are made from the records. Records and entries are separate lists that must stay in the same
// order, so the helpers read the names from both sides.
class Profiles : public MenuFixture {
protected:
    // Types a name into the record that the creation screen prepared, as the frame driver does.
    static void TypeName(const std::string& name) {
        // m_CurrentProfile must already be the prepared record, so the creation screen has to be
        // opened first; while no profile exists it is -1, which is no valid index.
        CProfile& p = g_GameApp.m_Profiles[static_cast<std::size_t>(g_GameApp.m_CurrentProfile)];
        p.name = {};
        std::copy(name.begin(), name.end(), p.name.begin());
    }
    static std::vector<std::string> RecordNames() {
        std::vector<std::string> names;
        // m_LastProfile is an index, not a count: -1 gives an empty list.
        for (int i = 0; i <= g_GameApp.m_LastProfile; ++i)
            names.emplace_back(g_GameApp.m_Profiles[static_cast<std::size_t>(i)].name.data());
        return names;
    }
    std::string SelectedEntry() {
        for (CMenuItem* item : ScreenItems(Key(CMenu::SECTION_MAIN, 8)))
            if (item->m_Type == MENU_ITEM_PROFILE && item->m_Selected) return item->m_Text;
        return "(none)";
    }
    // Opens the players screen and deletes the entry of record `index`.
    void DeleteRecord(int index) {
        OpenPlayersScreen();
        // The deletion acts on the selected entry, so only the one marked below may be selected.
        M().ClearSelection();
        // Entries have consecutive ids in record order: with a first id of N, record 2 has the
        // entry N + 2.
        const int32_t first = M().GetFirstProfileId(Key(CMenu::SECTION_MAIN, 8));
        M().FindProfileEntry(first + index)->m_Selected = 1;
        OpenDeleteProfileScreen();
        // ASSERT leaves only this helper; the calling test goes on with the failure recorded.
        ASSERT_TRUE(M().IsScreenOf(CMenu::SECTION_PLAYERS, 2));
        OnDeleteProfileConfirm();
    }
};

TEST_F(Profiles, TheFirstProfileLeadsToTheMainMenuLaterOnesToThePlayers) {
    SetProfiles({});
    Rebuild();
    OpenCreateProfileScreen();
    EXPECT_TRUE(M().IsScreenOf(CMenu::SECTION_PLAYERS, 1));
    EXPECT_EQ(g_GameApp.m_CurrentProfile, 0);
    // Enter on the creation screen confirms.
    TypeName("Ann");
    Press(KEY_ENTER);
    EXPECT_EQ(M().CurrentScreen(), nullptr) << "the first profile opens the main menu";
    EXPECT_EQ(g_GameApp.m_LastProfile, 0);
    EXPECT_EQ(g_GameApp.m_Profiles[0].bestLevel, (std::array<int32_t, 4>{1, 1, 1, 1}));

    OpenPlayersScreen();
    OpenCreateProfileScreen();
    EXPECT_EQ(g_GameApp.m_CurrentProfile, 1);
    TypeName("Bob");
    OnCreateProfileConfirm();
    EXPECT_TRUE(M().IsScreenOf(CMenu::SECTION_MAIN, 8));
    EXPECT_EQ(ProfileEntryNames(), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(SelectedEntry(), "Bob");
    // The entries' ids are consecutive: record = id - first id.
    EXPECT_EQ(M().GetSelectedProfileId(Key(CMenu::SECTION_MAIN, 8)) -
                  M().GetFirstProfileId(Key(CMenu::SECTION_MAIN, 8)),
              1);
}

TEST_F(Profiles, AnEmptyNameShowsTheNoticeAndCancelLeadsThereWhileNoProfileExists) {
    SetProfiles({});
    Rebuild();
    OpenCreateProfileScreen();
    OnCreateProfileConfirm();
    EXPECT_TRUE(M().IsScreenOf(CMenu::SECTION_CREATE, 2)) << "the missing-name notice";
    // The record was prepared but never confirmed, so none is in use.
    EXPECT_EQ(g_GameApp.m_LastProfile, -1);
    M().SetScreenOf(Key(CMenu::SECTION_PLAYERS, 1));
    CancelCreateProfile();
    EXPECT_TRUE(M().IsScreenOf(CMenu::SECTION_CREATE, 2));
    // The notice's back item returns to the creation screen.
    Click(*ScreenKey(Key(CMenu::SECTION_CREATE, 2), 1));
    EXPECT_TRUE(M().IsScreenOf(CMenu::SECTION_PLAYERS, 1));
}

TEST_F(Profiles, SevenProfilesDisableTheCreateButton) {
    SetProfiles({"a", "b", "c", "d", "e", "f"});
    Rebuild();
    OpenPlayersScreen();
    EXPECT_FALSE(Key(CMenu::SECTION_PLAYERS, 1)->m_Disabled);
    OpenCreateProfileScreen();
    TypeName("g");
    OnCreateProfileConfirm();
    // Index 6 is the seventh record, the most the menu lets in.
    EXPECT_EQ(g_GameApp.m_LastProfile, 6);
    EXPECT_TRUE(Key(CMenu::SECTION_PLAYERS, 1)->m_Disabled);
    // Navigation passes over it, and opening the creation screen prepares nothing.
    for (int i = 0; i < 12; ++i) {
        Press(KEY_DOWN);
        EXPECT_NE(HighlightedText(), Key(CMenu::SECTION_PLAYERS, 1)->m_Text);
    }
    OpenCreateProfileScreen();
    EXPECT_TRUE(M().IsScreenOf(CMenu::SECTION_MAIN, 8));
    // An eighth record, if prepared, would have become current as 7.
    EXPECT_EQ(g_GameApp.m_CurrentProfile, 6);
}

TEST_F(Profiles, DeletingInTheMiddleCompactsTheRecordsAndTheEntries) {
    SetProfiles({"Ann", "Bob", "Cid", "Dee"});
    g_GameApp.m_Profiles[2].bestLevel[0] = 17;
    Rebuild();
    // Bob goes, so Cid moves from record 2 to 1 and Dee from 3 to 2, and the freed record 3 is
    // emptied.
    DeleteRecord(1);
    EXPECT_EQ(RecordNames(), (std::vector<std::string>{"Ann", "Cid", "Dee"}));
    EXPECT_EQ(g_GameApp.m_Profiles[1].bestLevel[0], 17) << "records move whole";
    EXPECT_EQ(g_GameApp.m_Profiles[3].name[0], '\0');
    EXPECT_EQ(ProfileEntryNames(), (std::vector<std::string>{"Ann", "Cid", "Dee"}));
    EXPECT_EQ(SelectedEntry(), "Ann");
    EXPECT_EQ(g_GameApp.m_CurrentProfile, 0);
    EXPECT_TRUE(M().IsScreenOf(CMenu::SECTION_MAIN, 8));
    // Rebuilt entries still map to their records.
    M().ClearSelection();
    const int32_t first = M().GetFirstProfileId(Key(CMenu::SECTION_MAIN, 8));
    // The third entry is Dee: its id has to lead to record 2, not to the old place 3.
    M().FindProfileEntry(first + 2)->m_Selected = 1;
    ConfirmProfile();
    EXPECT_EQ(g_GameApp.m_CurrentProfile, 2);
}

TEST_F(Profiles, DeletingTheOnlyProfileOpensTheCreationScreen) {
    SetProfiles({"Ann"});
    Rebuild();
    DeleteRecord(0);
    EXPECT_EQ(g_GameApp.m_LastProfile, -1);
    // The creation screen has already prepared record 0, while m_LastProfile still says that none
    // is in use.
    EXPECT_EQ(g_GameApp.m_CurrentProfile, 0);
    EXPECT_TRUE(M().IsScreenOf(CMenu::SECTION_PLAYERS, 1));
    EXPECT_TRUE(ProfileEntryNames().empty());
}

// The paused game belongs to the profile that was current when the players screen opened. Deleting
// Ann (0) ends that game and writes its 2500 points under that name; deleting Bob (1) writes no
// file and leaves the game paused with its continue item.
TEST_F(Profiles, APausedGameOfTheDeletedProfileEntersTheHighScoresUnderItsName) {
    struct Case {
        int deleted;
        bool recorded;
    };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.deleted);
        // The test tells by the file's existence whether a score was written, so one left from the
        // first round would spoil the second.
        std::filesystem::remove(g_GameApp.m_SettingsFolder + "HighScores.dat");
        SetProfiles({"Ann", "Bob"});
        Rebuild();
        g_GameApp.m_GameState = GAME_STATE_PAUSED;
        g_GameProgress.m_Score = 2500;
        M().SetContinueItemVisible(true);
        DeleteRecord(c.deleted);  // Ann (record 0) was current when the screen opened
        const auto file = os::ReadWholeFile(g_GameApp.m_SettingsFolder + "HighScores.dat");
        EXPECT_EQ(file.has_value(), c.recorded);
        if (c.recorded) {
            HighScoreTable table;
            // A score of 0 enters nothing, so this only reads the table.
            table.Read(file, 0, "Nobody");
            EXPECT_EQ(table.names[0], "Ann");
            EXPECT_EQ(table.scores[0], "2500");
            // The recorded game cannot be resumed (and recorded) again.
            EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_MENU);
            EXPECT_FALSE(Key(CMenu::SECTION_MAIN, 6)->m_Visible);
        } else {
            EXPECT_EQ(g_GameApp.m_GameState, GAME_STATE_PAUSED);
            EXPECT_TRUE(Key(CMenu::SECTION_MAIN, 6)->m_Visible);
        }
    }
}

TEST_F(Profiles, TheRememberedProfileFollowsItsRecordThroughADeletion) {
    struct Case {
        int onEntry, deleted, after;
    };
    // A later record deleted: unchanged; an earlier one: the record moved down by one.
    for (const Case c : {Case{1, 2, 1}, Case{2, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.onEntry << " " << c.deleted);
        SetProfiles({"Ann", "Bob", "Cid"});
        Rebuild();
        // Must be set before DeleteRecord, which opens the players screen: that is when the
        // profile to return to is remembered.
        g_GameApp.m_CurrentProfile = c.onEntry;
        DeleteRecord(c.deleted);
        EXPECT_EQ(g_GameApp.m_ProfileOnEntry, c.after);
        // Cancelling makes the remembered record current again; the name shows that it is still
        // the same profile.
        CancelProfileChange();
        EXPECT_EQ(RecordNames()[static_cast<std::size_t>(g_GameApp.m_CurrentProfile)],
                  c.onEntry == 1 ? "Bob" : "Cid");
    }
}

TEST_F(Profiles, ARecordNeverPlayedIsDroppedByTheCompactionAndTheCountFollows) {
    SetProfiles({"Ann", "Bob", "Cid"});
    // Bob has a name and best levels of 5 in packs 3 and 4, but the zeros in packs 1 and 2 make
    // the record count as never played.
    g_GameApp.m_Profiles[1].bestLevel = {0, 0, 5, 5};
    Rebuild();
    // Deletes Cid, yet Bob goes too: the compaction leaves out the record that counts as never
    // played, and m_LastProfile drops from 2 to 0.
    DeleteRecord(2);
    EXPECT_EQ(RecordNames(), (std::vector<std::string>{"Ann"}));
    EXPECT_EQ(ProfileEntryNames(), (std::vector<std::string>{"Ann"}));
}

// Record 0 is current at the start of both rounds. Choosing it again keeps the paused game and its
// continue item; choosing record 1 returns the state to the menu and hides the item, since the
// game belonged to the other profile.
TEST_F(Profiles, ChoosingAnotherProfileDropsTheRunningGameTheSameOneKeepsIt) {
    for (const int chosen : {0, 1}) {
        SCOPED_TRACE(chosen);
        SetProfiles({"Ann", "Bob"});
        Rebuild();
        g_GameApp.m_GameState = GAME_STATE_PAUSED;
        M().SetContinueItemVisible(true);
        OpenPlayersScreen();
        M().ClearSelection();
        M().FindProfileEntry(M().GetFirstProfileId(Key(CMenu::SECTION_MAIN, 8)) + chosen)
            ->m_Selected = 1;
        ConfirmProfile();
        EXPECT_EQ(g_GameApp.m_CurrentProfile, chosen);
        EXPECT_EQ(M().CurrentScreen(), nullptr);
        EXPECT_EQ(g_GameApp.m_GameState, chosen == 0 ? GAME_STATE_PAUSED : GAME_STATE_MENU);
        EXPECT_EQ(Key(CMenu::SECTION_MAIN, 6)->m_Visible, chosen == 0);
    }
}

TEST_F(Profiles, ASecondClickOnTheSelectedEntryConfirmsIt) {
    SetProfiles({"Ann", "Bob"});
    Rebuild();
    OpenPlayersScreen();
    const std::vector<CMenuItem*> items = ScreenItems(Key(CMenu::SECTION_MAIN, 8));
    CMenuItem& bob = *items.back();
    ASSERT_EQ(bob.m_Text, "Bob");
    // The first click only selects the entry; the second finds it selected and confirms it, which
    // leads to the main menu.
    Click(bob);
    EXPECT_TRUE(bob.m_Selected);
    EXPECT_TRUE(M().IsScreenOf(CMenu::SECTION_MAIN, 8));
    Click(bob);
    EXPECT_EQ(M().CurrentScreen(), nullptr);
    EXPECT_EQ(g_GameApp.m_CurrentProfile, 1);
}

}  // namespace
