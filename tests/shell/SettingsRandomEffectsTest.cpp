// The choice of the transitions the random transition may use: what the
// list shows of the stored exclusions, what OK writes and deletes, and that
// Cancel writes nothing.
#include "core/modAlsoInViewer.h"
#include "core/modKorviEffects.h"
#include "core/modRegTools.h"
#include "photoedit/frmRandomEffects.h"
#include "platform/forms/Form.h"
#include "shell/frmEmpty.h"

#include <gtest/gtest.h>

namespace {

// Passed to GetLong as the default, so reading it back means that no number was found. It must
// stay different from the 0 and 1 that the tests store.
constexpr int32_t kMissing = -12345;

int32_t Stored(int32_t effect)
{
    return modRegTools::GetLong(modKorvi::RandomDontUseKey, QString::number(effect), kMissing,
                                registry::HKEY_CURRENT_USER);
}

void Exclude(int32_t effect)
{
    modRegTools::SaveLong(modKorvi::RandomDontUseKey, QString::number(effect), 1,
                          registry::HKEY_CURRENT_USER);
}

// The list entry of an effect number, -1 when it is not listed.
int EntryOf(frmRandomEffects& d, int32_t effect)
{
    // List positions are not effect numbers, because the list leaves out 2: effect 1 is at
    // position 0, 3 at 1 and 31 at 29. The search therefore compares ItemData.
    for (int i = 0; i < d.lstEffects.ListCount(); ++i)
        if (d.lstEffects.ItemData(i) == effect)
            return i;
    return -1;
}

bool InPool(int32_t effect)
{
    // The pool is counted from 1, so RandomEffectCount is itself the last index in use. With a
    // count of 0 the loop does not run and the result is false.
    for (int32_t i = 1; i <= modAlsoInViewer::RandomEffectCount; ++i)
        if (modAlsoInViewer::RandomEffectList[size_t(i)] == effect)
            return true;
    return false;
}

class RandomEffects : public ::testing::Test {
protected:
    // The pool is global and outlives a test, so it is loaded again once the forms are gone.
    void TearDown() override
    {
        forms::Unload<frmRandomEffects>();
        forms::Unload<frmEmpty>(); // loaded by the own button's skin
        modKorvi::LoadRandomEffects();
    }
    // OK and Cancel unload the form, so a reference obtained here must not be used after either
    // click. The next call then gives a newly loaded dialog.
    static frmRandomEffects& Dialog() { return forms::Instance<frmRandomEffects>(); }
};

TEST_F(RandomEffects, ListsEveryTransitionButNoneAndRandomTickedUnlessExcluded)
{
    // The store has to be filled before Dialog() loads the form, as the ticks come from what is
    // stored at that time.
    Exclude(31);
    modRegTools::SaveLong(modKorvi::RandomDontUseKey, QStringLiteral("5"), 0, registry::HKEY_CURRENT_USER);
    // A value of another type does not exclude.
    modRegTools::SaveString(modKorvi::RandomDontUseKey, QStringLiteral("20"), QStringLiteral("1"),
                            registry::HKEY_CURRENT_USER);
    frmRandomEffects& d = Dialog();
    EXPECT_EQ(d.Caption(), QStringLiteral("Einstellungen für die Zufallsanimation"));
    // Numbers 1 to 34 without 2 make 33 entries. This is an ASSERT because the loop below reads
    // that many positions.
    ASSERT_EQ(d.lstEffects.ListCount(), 33);
    EXPECT_EQ(d.lstEffects.ListIndex(), -1);
    const QStringList& names = modKorvi::EffectNames();
    for (int i = 0; i < 33; ++i) {
        // Position 0 is effect 1; from position 1 on, the skipped 2 shifts the numbers, so 1 gives
        // 3 and 32 gives 34.
        const int32_t effect = i == 0 ? 1 : i + 2;
        EXPECT_EQ(d.lstEffects.ItemData(i), effect);
        EXPECT_EQ(d.lstEffects.List(i), names[effect]);
        // Effects 5 (stored as 0) and 20 (stored as text) are expected to stay ticked; only 31 is
        // not.
        EXPECT_EQ(d.lstEffects.Checked(i), effect != 31) << effect;
    }
}

TEST_F(RandomEffects, OkWritesAndDeletesExclusionsAndRebuildsThePool)
{
    struct Case {
        const char* name;
        std::function<void()> before; // the store before the dialog opens
        std::function<void(frmRandomEffects&)> user;
        // The value also sets the pool check: kMissing means the effect must be in the pool, 1
        // that it must not.
        std::vector<std::pair<int32_t, int32_t>> stored; // effect, value afterwards (kMissing: none)
    };
    const std::vector<Case> cases = {
        {"nothing changed writes nothing", [] {}, [](frmRandomEffects&) {}, {{1, kMissing}, {31, kMissing}}},
        {"unticking excludes",
         [] {},
         [](frmRandomEffects& d) { d.lstEffects.SetChecked(EntryOf(d, 31), false); },
         {{31, 1}, {30, kMissing}}},
        {"ticking allows again",
         [] { Exclude(31); },
         [](frmRandomEffects& d) { d.lstEffects.SetChecked(EntryOf(d, 31), true); },
         {{31, kMissing}}},
        {"a text value is replaced by a number",
         [] {
             // The text leaves the entry ticked, so unticking it is a real change that OK has to
             // store.
             modRegTools::SaveString(modKorvi::RandomDontUseKey, QStringLiteral("31"), QStringLiteral("1"),
                                     registry::HKEY_CURRENT_USER);
         },
         [](frmRandomEffects& d) { d.lstEffects.SetChecked(EntryOf(d, 31), false); },
         {{31, 1}}},
        {"select all allows every one",
         [] {
             // The first and last entries of the list, so both ends are covered.
             Exclude(1);
             Exclude(34);
         },
         [](frmRandomEffects& d) { d.cmdSelAll_Click(); },
         {{1, kMissing}, {34, kMissing}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modRegTools::DeleteValue(modKorvi::RandomDontUseKey, QString(), registry::HKEY_CURRENT_USER);
        // All cases share one store, so an exclusion left by the case before, such as 31, would
        // otherwise carry over.
        for (int32_t effect = 0; effect <= 34; ++effect)
            modRegTools::DeleteValue(modKorvi::RandomDontUseKey, QString::number(effect),
                                     registry::HKEY_CURRENT_USER);
        c.before();
        frmRandomEffects& d = Dialog();
        c.user(d);
        d.cmdOK_Click();
        EXPECT_FALSE(forms::IsLoaded<frmRandomEffects>());
        for (const auto& [effect, value] : c.stored) {
            EXPECT_EQ(Stored(effect), value) << effect;
            EXPECT_EQ(InPool(effect), value == kMissing) << effect;
        }
    }
}

TEST_F(RandomEffects, UntickingAllEmptiesThePool)
{
    frmRandomEffects& d = Dialog();
    for (int i = 0; i < d.lstEffects.ListCount(); ++i)
        d.lstEffects.SetChecked(i, false);
    d.cmdOK_Click();
    EXPECT_EQ(modAlsoInViewer::RandomEffectCount, 0);
    // Effect 2 is not in the list, so unticking every entry cannot store a value for it.
    for (int32_t effect = 1; effect <= 34; ++effect)
        EXPECT_EQ(Stored(effect), effect == 2 ? kMissing : 1) << effect;
}

TEST_F(RandomEffects, CancelWritesNothing)
{
    Exclude(12);
    frmRandomEffects& d = Dialog();
    // Leaves two changes pending, allowing 12 again and excluding 3, so that Cancel has both a
    // deletion and a write to drop.
    d.cmdSelAll_Click();
    d.lstEffects.SetChecked(EntryOf(d, 3), false);
    d.cmdCancel_Click();
    EXPECT_FALSE(forms::IsLoaded<frmRandomEffects>());
    EXPECT_EQ(Stored(12), 1);
    EXPECT_EQ(Stored(3), kMissing);
}

} // namespace
