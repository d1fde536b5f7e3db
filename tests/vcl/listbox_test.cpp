// The list box's items and selection, and the read-only edit, as the
// backend is told of them.
#include "recording_backend.h"

#include <gtest/gtest.h>

namespace vcl {
namespace {

// Application and the backend pointer are global, so each test starts from an emptied application
// and its own recording backend. The log is cleared last in the set-up, leaving out whatever
// creating the form and the list recorded.
class ListBox : public ::testing::Test {
  protected:
    void SetUp() override {
        Application->reset();
        setBackend(&backend);
        Application->CreateForm(form);
        list = create<TListBox>(form, "L");
        backend.onlyProperty = Prop::Items;
        backend.log.clear();
    }
    void TearDown() override {
        // The components go while their backend is still attached. The backend is a member of the
        // fixture, so the global pointer must be cleared before it dies.
        Application->reset();
        setBackend(nullptr);
    }
    std::vector<std::string> items() const {
        std::vector<std::string> all;
        for (int i = 0; i < list->Items->Count(); ++i) {
            all.push_back(list->Items->Strings(i));
        }
        return all;
    }
    test::RecordingBackend backend;
    TForm* form = nullptr;
    TListBox* list = nullptr;
};

// Three adds, one delete and one clear make the five entries. Equal items are allowed: a, b, a
// without its first is b, a, which puts "a" at index 1.
TEST_F(ListBox, EveryChangeOfItemsReachesTheBackend) {
    EXPECT_EQ(list->Items->Add("a"), 0);
    EXPECT_EQ(list->Items->Add("b"), 1);
    list->Items->Add("a");
    list->Items->Delete(0);
    EXPECT_EQ(items(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(list->Items->IndexOf("a"), 1);
    EXPECT_EQ(list->Items->IndexOf("c"), -1);
    list->Items->Clear();
    EXPECT_EQ(list->Items->Count(), 0);
    EXPECT_EQ(backend.log, std::vector<std::string>(5, "changed L 9"));
}

// With a single item only index 0 is valid, so -1 and 1 are the nearest wrong ones on either side.
TEST_F(ListBox, AnIndexOutsideTheItemsThrowsAndChangesNothing) {
    list->Items->Add("a");
    backend.log.clear();
    for (int index : {-1, 1}) {
        EXPECT_THROW(list->Items->Delete(index), EListError);
        EXPECT_THROW((void)list->Items->Strings(index), EListError);
    }
    try {
        list->Items->Delete(3);
    } catch (const EListError& error) {
        EXPECT_EQ(error.Message, "List index out of bounds (3)");
    }
    EXPECT_EQ(items(), std::vector<std::string>{"a"});
    EXPECT_TRUE(backend.log.empty());
}

// The selection stays on its item while others go, and goes with it.
struct Removal {
    int selected;
    int deleted;
    int after;
};

class ListSelection : public ListBox, public ::testing::WithParamInterface<Removal> {};

TEST_P(ListSelection, FollowsItsItem) {
    for (const char* item : {"a", "b", "c"}) {
        list->Items->Add(item);
    }
    list->ItemIndex = GetParam().selected;
    list->Items->Delete(GetParam().deleted);
    EXPECT_EQ(list->ItemIndex.get(), GetParam().after);
}

// With b selected at 1, deleting a moves it down to 0, deleting b itself leaves -1, and deleting c
// after it leaves 1. No selection stays -1.
INSTANTIATE_TEST_SUITE_P(Deletes, ListSelection,
                         ::testing::Values(Removal{1, 0, 0}, Removal{1, 1, -1}, Removal{1, 2, 1},
                                           Removal{-1, 0, -1}));

TEST_F(ListBox, ClearingOrSelectingOutsideTheItemsSelectsNone) {
    list->Items->Add("a");
    list->ItemIndex = 0;
    list->Items->Clear();
    EXPECT_EQ(list->ItemIndex.get(), -1);
    list->Items->Add("a");
    for (int index : {1, -2}) {
        list->ItemIndex = index;
        EXPECT_EQ(list->ItemIndex.get(), -1);
    }
}

// Only the user's choice runs OnClick: the program's own does not.
TEST_F(ListBox, OnClickRunsForTheUsersChoiceOnly) {
    struct Handler {
        std::vector<int> seen;
        TListBox* list = nullptr;
        // Reads the selection from inside the event, which shows that the new index is already in
        // place when OnClick runs.
        void click(TObject* sender) {
            EXPECT_EQ(sender, list);
            seen.push_back(list->ItemIndex);
        }
    } handler{{}, list};
    list->OnClick = TNotifyEvent(&handler, &Handler::click);
    list->Items->Add("a");
    list->Items->Add("b");
    // Assigning is the program's own choice, so nothing may be added to seen here; only the Click
    // below adds its 1.
    list->ItemIndex = 0;
    list->ItemIndex.store(1); // as a backend stores the user's choice
    list->Click();
    EXPECT_EQ(handler.seen, std::vector<int>{1});
}

// The second assignment repeats the value, so two writes leave one entry.
TEST_F(ListBox, ReadOnlyEditTellsTheBackend) {
    auto* edit = create<TEdit>(form, "E");
    backend.onlyProperty = Prop::ReadOnly;
    backend.log.clear();
    EXPECT_FALSE(edit->ReadOnly.get());
    edit->ReadOnly = true;
    edit->ReadOnly = true;
    EXPECT_EQ(backend.log, std::vector<std::string>{"changed E 11"});
}

} // namespace
} // namespace vcl
