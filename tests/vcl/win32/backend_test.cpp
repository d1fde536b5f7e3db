// What the Win32 backend makes of the designed windows, read from the real
// HWNDs in this process: frames, menu, tab order, fonts, colours, pictures,
// hints, the designed texts and typed text on any code page, the file
// label's size, what the cursor says while files are dragged over.
#include "win32_driver.h"

#include "support/every_message.h"
#include "ui/Unit1.h"
#include "ui/Unit5.h"
#include "ui/held_reads.h"
#include "vcl/dialog_seam.h"
#include "vcl/win32/win32_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vcl::win32 {
namespace {

class Win32Windows : public ::testing::Test {
  protected:
    void SetUp() override { ui.start(); }
    Win32Driver ui;
};

struct Frame {
    const char* form;
    bool clientSized; // else the whole window
    int width;
    int height;
    int left;
    int top;
    DWORD present;
    DWORD absent;
};

class FormFrame : public Win32Windows, public ::testing::WithParamInterface<Frame> {};

TEST_P(FormFrame, HasItsDesignedPlaceSizeAndBorder) {
    const Frame& frame = GetParam();
    HWND window = ui.hwnd(frame.form);
    RECT bounds;
    GetWindowRect(window, &bounds);
    EXPECT_EQ(bounds.left, frame.left);
    EXPECT_EQ(bounds.top, frame.top);
    RECT measured = bounds;
    if (frame.clientSized) {
        GetClientRect(window, &measured);
    }
    EXPECT_EQ(measured.right - measured.left, frame.width);
    EXPECT_EQ(measured.bottom - measured.top, frame.height);
    const auto style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    EXPECT_EQ(style & frame.present, frame.present);
    EXPECT_EQ(style & frame.absent, 0u);
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    EXPECT_EQ(std::string(className), std::string("T") + frame.form);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FormFrame,
    ::testing::Values(Frame{"Form1", true, 453, 264, 290, 174,
                            WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                            WS_MAXIMIZEBOX | WS_THICKFRAME | WS_POPUP},
                      Frame{"Form2", false, 530, 418, 283, 128, WS_OVERLAPPEDWINDOW, WS_POPUP},
                      Frame{"Form3", true, 353, 349, 279, 238, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                            WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME}),
    [](const auto& info) { return std::string(info.param.form); });

TEST_F(Win32Windows, AboutWindowHasADialogFrame) {
    EXPECT_TRUE(GetWindowLongA(ui.hwnd("Form3"), GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
}

TEST_F(Win32Windows, EveryFormShowsTheProgramIcon) {
    for (const char* form : {"Form1", "Form2", "Form3"}) {
        EXPECT_NE(GetClassLongPtrA(ui.hwnd(form), GCLP_HICON), 0u) << form;
    }
}

std::string menuString(HMENU menu, UINT position) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, position, text, 128, MF_BYPOSITION);
    return utf8FromWide(text);
}

TEST_F(Win32Windows, MenuShowsAccessKeysAndShortcutsAfterATab) {
    HMENU bar = GetMenu(ui.hwnd("Form1"));
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(menuString(bar, 0), "&Soubor");
    EXPECT_EQ(menuString(bar, 1), "&Nápověda");
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_EQ(GetMenuItemCount(file), 9);
    EXPECT_EQ(menuString(file, 0), "&Otevřít\tCtrl+O");
    EXPECT_EQ(menuString(file, 1), "&Zobrazit dešifrovaný text\tCtrl+D");
    EXPECT_TRUE(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(menuString(file, 3), "Šifrovat do formátu &age (silná ochrana)");
    EXPECT_EQ(menuString(file, 4), "Šifrovat do formátu .kry (&pro starší verze, slabá ochrana)");
    EXPECT_EQ(menuString(file, 5), "Šifrovat pro &klíče příjemců (age)");
    EXPECT_EQ(menuString(file, 6), "&Klíče…");
    EXPECT_TRUE(GetMenuState(file, 7, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(menuString(file, 8), "&Konec\tAlt+F4");
    // The formats as radio items, a new user's age checked.
    for (UINT position : {3u, 4u, 5u}) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE;
        ASSERT_TRUE(GetMenuItemInfoW(file, position, TRUE, &info));
        EXPECT_TRUE(info.fType & MFT_RADIOCHECK) << position;
        EXPECT_EQ((info.fState & MFS_CHECKED) != 0, position == 3) << position;
    }
    EXPECT_EQ(menuString(GetSubMenu(bar, 1), 0), "&O programu");
}

TEST_F(Win32Windows, TabGoesThroughTheControlsInTheirTabOrder) {
    HWND main = ui.hwnd("Form1");
    std::vector<HWND> expected;
    for (const char* name : {"EncryptBtn", "DecryptBtn", "OpenFileBtn", "PasswordEdit",
                             "ConfirmEdit", "CloseButton", "Button1"}) {
        expected.push_back(ui.hwnd("Form1", name));
    }
    HWND current = GetNextDlgTabItem(main, nullptr, FALSE);
    for (HWND wanted : expected) {
        EXPECT_EQ(current, wanted);
        current = GetNextDlgTabItem(main, current, FALSE);
    }
    EXPECT_EQ(current, expected.front()); // and round again
}

TEST_F(Win32Windows, PasswordEditsShowStarsAndTheMemoWraps) {
    for (const char* name : {"PasswordEdit", "ConfirmEdit"}) {
        HWND edit = ui.hwnd("Form1", name);
        EXPECT_TRUE(GetWindowLongA(edit, GWL_STYLE) & ES_PASSWORD);
        EXPECT_EQ(SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0), '*');
    }
    const LONG memo = GetWindowLongA(ui.hwnd("Form2", "Memo1"), GWL_STYLE);
    EXPECT_TRUE(memo & ES_MULTILINE);
    EXPECT_TRUE(memo & WS_VSCROLL);
    EXPECT_FALSE(memo & (WS_HSCROLL | ES_AUTOHSCROLL));
}

// The shell drops files only on a window that asked for them, and asks
// only its drop target while dragging.
TEST_F(Win32Windows, OnlyTheMainWindowTakesDroppedFiles) {
    EXPECT_TRUE(GetWindowLongW(ui.hwnd("Form1"), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    IDropTarget* target = testBackend().dropTarget(*modelForm("Form1"));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(RegisterDragDrop(ui.hwnd("Form1"), target), DRAGDROP_E_ALREADYREGISTERED);
    for (const char* form : {"Form2", "Form3"}) {
        EXPECT_FALSE(GetWindowLongW(ui.hwnd(form), GWL_EXSTYLE) & WS_EX_ACCEPTFILES) << form;
        EXPECT_EQ(testBackend().dropTarget(*modelForm(form)), nullptr) << form;
        EXPECT_EQ(RevokeDragDrop(ui.hwnd(form)), DRAGDROP_E_NOTREGISTERED) << form;
    }
}

// What a file manager's drag carries: the names as a shell drop block,
// made anew for each reader, who frees it; or, dragged from an editor,
// no files at all. It lives on the test's stack, so it counts nothing.
class DraggedData final : public IDataObject {
  public:
    explicit DraggedData(std::vector<std::string> names, bool files = true)
        : names_(std::move(names)), files_(files) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        const bool known = IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDataObject);
        *object = known ? static_cast<IDataObject*>(this) : nullptr;
        return known ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (QueryGetData(format) != S_OK) {
            return DV_E_FORMATETC;
        }
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = shellDropBlock(names_);
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        const bool drop = files_ && format->cfFormat == CF_HDROP &&
                          format->dwAspect == DVASPECT_CONTENT && (format->tymed & TYMED_HGLOBAL);
        return drop ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }

  private:
    std::vector<std::string> names_;
    bool files_;
};

// What Explorer offers for files.
constexpr DWORD kOffered = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
constexpr POINTL kOver = {300, 200};

// A folder of its own with two files and a folder, one file chosen.
class DragOntoMainWindow : public Win32Windows {
  protected:
    void SetUp() override {
        Win32Windows::SetUp();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "slozka");
        for (const char* name : {"vybrany.txt", "dopis.txt", "rozpočet Ωμέγα.txt"}) {
            std::ofstream(folder_ / wideFromUtf8(name), std::ios::binary) << "obsah\n";
        }
        ui.dropFiles({path("vybrany.txt")});
        ASSERT_EQ(ui.caption("Form1", "FileLabel"), path("vybrany.txt"));
        target = testBackend().dropTarget(*modelForm("Form1"));
        ASSERT_NE(target, nullptr);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string path(const std::string& name) const {
        return utf8FromWide((folder_ / wideFromUtf8(name)).wstring());
    }
    DWORD dragEnter(IDataObject* data) {
        DWORD effect = kOffered;
        EXPECT_EQ(target->DragEnter(data, MK_LBUTTON, kOver, &effect), S_OK);
        return effect;
    }
    DWORD dragOver() {
        DWORD effect = kOffered;
        EXPECT_EQ(target->DragOver(MK_LBUTTON, kOver, &effect), S_OK);
        return effect;
    }
    DWORD drop(IDataObject* data) {
        DWORD effect = kOffered;
        EXPECT_EQ(target->Drop(data, 0, kOver, &effect), S_OK);
        testBackend().processMessages();
        return effect;
    }

    IDropTarget* target = nullptr;

  private:
    const std::filesystem::path folder_ =
        std::filesystem::temp_directory_path() / "zuno-win32-drag";
};

struct Drag {
    const char* name;
    std::vector<std::string> files; // in the folder; none and no files: a text
    bool taken;                     // the first file, else the chosen one stays
};

void PrintTo(const Drag& drag, std::ostream* out) {
    *out << drag.name;
}

class DraggedOver : public DragOntoMainWindow, public ::testing::WithParamInterface<Drag> {};

// The cursor says copy or no while the drag enters and moves; the drop
// does what it said.
TEST_P(DraggedOver, TheCursorTellsWhatTheDropDoes) {
    const Drag& drag = GetParam();
    std::vector<std::string> names;
    for (const std::string& file : drag.files) {
        names.push_back(path(file));
    }
    DraggedData data(names, !names.empty());
    const DWORD said = drag.taken ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    EXPECT_EQ(dragEnter(&data), said);
    EXPECT_EQ(dragOver(), said);
    EXPECT_EQ(drop(&data), said);
    EXPECT_EQ(ui.caption("Form1", "FileLabel"), drag.taken ? names.front() : path("vybrany.txt"));
    EXPECT_TRUE(ui.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Drags, DraggedOver,
    ::testing::Values(Drag{"AFile", {"dopis.txt"}, true},
                      Drag{"ANameOutsideTheCodePage", {"rozpočet Ωμέγα.txt"}, true},
                      Drag{"FilesTheFirstTaken", {"dopis.txt", "slozka"}, true},
                      Drag{"AFolder", {"slozka"}, false},
                      Drag{"AFolderFirst", {"slozka", "dopis.txt"}, false},
                      Drag{"NoFile", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A drag that leaves drops nothing, and the next one is read afresh.
TEST_F(DragOntoMainWindow, LeavingForgetsTheDrag) {
    DraggedData folder({path("slozka")});
    EXPECT_EQ(dragEnter(&folder), DROPEFFECT_NONE);
    EXPECT_EQ(target->DragLeave(), S_OK);
    DraggedData file({path("dopis.txt")});
    EXPECT_EQ(dragEnter(&file), DROPEFFECT_COPY);
    EXPECT_EQ(dragOver(), DROPEFFECT_COPY);
    EXPECT_EQ(target->DragLeave(), S_OK);
    EXPECT_EQ(ui.caption("Form1", "FileLabel"), path("vybrany.txt"));
}

// While a run waits the window takes no drop, and the cursor says so at
// the next move of a drag that entered before.
TEST_F(DragOntoMainWindow, DuringARunTheCursorSaysNo) {
    std::ofstream(std::filesystem::path(wideFromUtf8(path("vybrany.txt"))), std::ios::binary)
        << std::string(2 * 1024 * 1024, 'a');
    DraggedData file({path("dopis.txt")});
    EXPECT_EQ(dragEnter(&file), DROPEFFECT_COPY);
    ui.type("PasswordEdit", "heslo");
    ui.type("ConfirmEdit", "heslo");
    HeldReads held(1024 * 1024);
    bool acted = false;
    ui.duringNextRun([&] {
        acted = true;
        EXPECT_EQ(dragOver(), DROPEFFECT_NONE);
        held.release();
    });
    ui.click("Form1", "EncryptBtn");
    EXPECT_TRUE(acted);
    EXPECT_EQ(dragOver(), DROPEFFECT_COPY);
    EXPECT_EQ(drop(&file), DROPEFFECT_COPY);
    EXPECT_EQ(ui.caption("Form1", "FileLabel"), path("dopis.txt"));
}

struct FontCase {
    const char* control;
    int height;
};

class ControlFont : public Win32Windows, public ::testing::WithParamInterface<FontCase> {};

TEST_P(ControlFont, IsMsSansSerifOfItsHeight) {
    auto font = reinterpret_cast<HFONT>(
        SendMessageA(ui.hwnd("Form1", GetParam().control), WM_GETFONT, 0, 0));
    LOGFONTA described = {};
    ASSERT_TRUE(GetObjectA(font, sizeof described, &described));
    EXPECT_STREQ(described.lfFaceName, "MS Sans Serif");
    EXPECT_EQ(described.lfHeight, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlFont,
                         ::testing::Values(FontCase{"EncryptBtn", -11}, FontCase{"Label1", -11},
                                           FontCase{"FileLabel", -11}, FontCase{"Label3", -16}),
                         [](const auto& info) { return std::string(info.param.control); });

COLORREF labelTextColour(Win32Driver& ui, const char* label) {
    HDC dc = CreateCompatibleDC(nullptr);
    SendMessageA(ui.hwnd("Form1"), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(ui.hwnd("Form1", label)));
    const COLORREF colour = GetTextColor(dc);
    DeleteDC(dc);
    return colour;
}

TEST_F(Win32Windows, FileLabelIsRedAndOtherLabelsWindowText) {
    EXPECT_EQ(labelTextColour(ui, "FileLabel"), RGB(255, 0, 0));
    EXPECT_EQ(labelTextColour(ui, "Label1"), GetSysColor(COLOR_WINDOWTEXT));
}

TEST_F(Win32Windows, BevelsAreSunkenAndDrawnBelowTheirContents) {
    for (const char* name : {"Bevel1", "Bevel2", "Bevel3"}) {
        HWND bevel = ui.hwnd("Form1", name);
        EXPECT_TRUE(GetWindowLongA(bevel, GWL_EXSTYLE) & WS_EX_STATICEDGE) << name;
        EXPECT_EQ(GetWindow(bevel, GW_HWNDLAST),
                  GetWindow(ui.hwnd("Form1", "Bevel1"), GW_HWNDLAST));
    }
    // Image1 lies above Bevel1 in z-order, so the bevel hides nothing.
    HWND image = ui.hwnd("Form1", "Image1");
    bool bevelBelow = false;
    for (HWND next = GetWindow(image, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT)) {
        bevelBelow = bevelBelow || next == ui.hwnd("Form1", "Bevel1");
    }
    EXPECT_TRUE(bevelBelow);
}

struct PictureCase {
    const char* form;
    int width;
    int height;
};

class Picture : public Win32Windows, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(Picture, ComesFromTheResourcesAtItsSize) {
    auto bitmap = reinterpret_cast<HBITMAP>(
        SendMessageA(ui.hwnd(GetParam().form, "Image1"), STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP size = {};
    ASSERT_TRUE(GetObjectA(bitmap, sizeof size, &size));
    EXPECT_EQ(size.bmWidth, GetParam().width);
    EXPECT_EQ(size.bmHeight, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Forms, Picture,
                         ::testing::Values(PictureCase{"Form1", 125, 132},
                                           PictureCase{"Form3", 338, 299}),
                         [](const auto& info) { return std::string(info.param.form); });

BOOL CALLBACK findTooltip(HWND window, LPARAM found) {
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpiA(className, TOOLTIPS_CLASSA) == 0) {
        *reinterpret_cast<HWND*>(found) = window;
    }
    return TRUE;
}

TEST_F(Win32Windows, ButtonsThatShowHintsHaveTooltips) {
    HWND tooltip = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findTooltip, reinterpret_cast<LPARAM>(&tooltip));
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(GetWindow(tooltip, GW_OWNER), ui.hwnd("Form1"));
    EXPECT_EQ(SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0), 2);
    wchar_t text[200] = {};
    TOOLINFOW tool = {};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = ui.hwnd("Form1");
    tool.uId = reinterpret_cast<UINT_PTR>(ui.hwnd("Form1", "EncryptBtn"));
    tool.lpszText = text;
    SendMessageW(tooltip, TTM_GETTEXTW, 200, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(utf8FromWide(text), "Zašifruje načtený soubor po zadání hesla");
}

// The runs on other systems name the code page they are for; the Czech
// one is the default.
TEST(CodePage, IsTheOneThisRunIsFor) {
    const char* wanted = std::getenv("ZUNO_EXPECTED_ACP");
    EXPECT_EQ(GetACP(), wanted ? std::strtoul(wanted, nullptr, 10) : 1250ul)
        << "run through cmake/wine-run with the run's ZUNO_WINE_LOCALE";
}

struct Designed {
    const char* form;
    const char* control; // "" for the form's own caption
    const char* shown;
};

class DesignedText : public Win32Windows, public ::testing::WithParamInterface<Designed> {};

// Stored as Windows-1250 and shown wide, so the same on every code page.
TEST_P(DesignedText, ReadsRightThroughTheWideInterface) {
    EXPECT_EQ(windowTextUtf8(ui.hwnd(GetParam().form, GetParam().control)), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DesignedText,
    ::testing::Values(Designed{"Form1", "", " ZUNO - Program pro šifrování souborů"},
                      Designed{"Form1", "Label1", "Aktuální soubor:"},
                      Designed{"Form1", "ConfirmLabel", "Potvrzení hesla:"},
                      Designed{"Form1", "EncryptBtn", "&Šifrování"},
                      Designed{"Form1", "DecryptBtn", "&Dešifrování"},
                      Designed{"Form2", "Button1", "Zavřít"}, Designed{"Form3", "", " O programu"}),
    [](const auto& info) {
        return std::string(info.param.form) + (*info.param.control ? "_" : "") + info.param.control;
    });

// Typed text reaches the layer as UTF-8 whatever the code page, letters
// outside every ANSI code page included.
TEST_F(Win32Windows, TypedTextReachesTheModelAsUtf8) {
    ui.type("PasswordEdit", "čeština密码");
    EXPECT_EQ(Form1->PasswordEdit->Text.get(), "čeština密码");
    EXPECT_EQ(ui.text("Form1", "PasswordEdit"), "čeština密码");
}

SIZE textExtent(HWND control, const std::wstring& text) {
    HDC dc = GetDC(control);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE extent = {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return extent;
}

struct LabelPath {
    const char* name;
    bool fitsOnALine;
};

// The label takes the size of its text after every path, longer or
// shorter, and is drawn at once; a path longer than the room wraps into
// whole lines inside the window.
TEST_F(Win32Windows, FileLabelShowsEveryPathWholeAtItsTextsSize) {
    HWND label = ui.hwnd("Form1", "FileLabel");
    wchar_t folder[MAX_PATH + 1] = {};
    ASSERT_NE(GetTempPathW(MAX_PATH + 1, folder), 0u); // ends in a backslash
    for (const LabelPath& each :
         {LabelPath{"a.txt", true}, LabelPath{"rozpočet Ωμέγα.txt", true}, LabelPath{"b.txt", true},
          LabelPath{"rozpočet na příští rok 2027 a 2028 Ωμέγα 日本.txt", false},
          LabelPath{"c.txt", true}}) {
        const std::string path = utf8FromWide(folder) + each.name;
        SCOPED_TRACE(path);
        ui.answerFileDialog(path);
        ui.click("Form1", "OpenFileBtn");
        EXPECT_EQ(windowTextUtf8(label), path);
        const SIZE extent = textExtent(label, windowTextWide(label));
        RECT bounds;
        GetClientRect(label, &bounds);
        if (each.fitsOnALine) {
            EXPECT_EQ(bounds.right, extent.cx);
            EXPECT_EQ(bounds.bottom, extent.cy);
        } else {
            RECT place;
            RECT client;
            GetWindowRect(label, &place);
            MapWindowPoints(HWND_DESKTOP, ui.hwnd("Form1"), reinterpret_cast<POINT*>(&place), 2);
            GetClientRect(ui.hwnd("Form1"), &client);
            EXPECT_LE(place.right, client.right);
            EXPECT_GT(bounds.bottom, extent.cy);
            EXPECT_EQ(bounds.bottom % extent.cy, 0);
        }
        EXPECT_FALSE(GetUpdateRect(label, nullptr, FALSE)); // drawn already
    }
}

void pressKey(HWND target, WPARAM key) {
    PostMessageA(target, WM_KEYDOWN, key, 1);
    PostMessageA(target, WM_KEYUP, key, 1 | (3u << 30));
    testBackend().processMessages();
}

// The memo takes no dialog keys: Escape leaves the viewer shown, Tab moves
// on to its button and types nothing.
TEST_F(Win32Windows, EscapeAndTabInTheMemoNeitherCloseNorType) {
    modelForm("Form2")->Visible = true;
    testBackend().processMessages();
    HWND memo = ui.hwnd("Form2", "Memo1");
    SetFocus(memo);
    pressKey(memo, VK_ESCAPE);
    EXPECT_TRUE(ui.visible("Form2"));
    pressKey(memo, VK_TAB);
    EXPECT_EQ(GetFocus(), ui.hwnd("Form2", "Button1"));
    EXPECT_EQ(ui.text("Form2", "Memo1"), "Memo1");
}

void typeAtEnd(HWND edit, const wchar_t* text) {
    const int end = GetWindowTextLengthW(edit);
    SendMessageW(edit, EM_SETSEL, WPARAM(end), end);
    for (; *text; ++text) {
        SendMessageW(edit, WM_CHAR, *text, 1);
    }
    testBackend().processMessages();
}

// The memo gives the model its edits when the viewer hides; loading the
// same file replaces them, even while they are only in the control.
TEST_F(Win32Windows, ViewerEditsAreStoredOnHidingAndReplacedByLoading) {
    const auto file = std::filesystem::temp_directory_path() / "zuno-win32-edited.txt";
    std::ofstream(file, std::ios::binary) << "obsah\n";
    ui.answerFileDialog(file.string());
    ui.click("Form1", "OpenFileBtn");
    ui.click("Form1", "Button1");
    HWND memo = ui.hwnd("Form2", "Memo1");
    auto* model = dynamic_cast<TMemo*>(modelForm("Form2")->FindComponent("Memo1"));
    ASSERT_NE(model, nullptr);
    typeAtEnd(memo, L"upraveno");
    model->Lines->LoadFromFile(file.string());
    EXPECT_EQ(ui.text("Form2", "Memo1"), "obsah\r\n");
    typeAtEnd(memo, L"upraveno");
    ui.click("Form1", "Button1");
    EXPECT_FALSE(ui.visible("Form2"));
    EXPECT_EQ(model->Text.get(), "obsah\r\nupraveno");
    ui.click("Form1", "Button1");
    EXPECT_EQ(ui.text("Form2", "Memo1"), "obsah\r\n");
    std::filesystem::remove(file);
}

// A text longer than the first piece that is painted ends whole in the
// control, as one SetWindowText leaves it: caret and view at the start,
// unmodified, nothing to undo.
TEST_F(Win32Windows, LongTextGoesInWholeInPieces) {
    std::string text;
    for (int line = 0; text.size() < 600 * 1024; ++line) {
        text += "\xc5\xbe\xc3\xa1"
                "dek " +
                std::to_string(line) + "\r\n";
    }
    const auto file = std::filesystem::temp_directory_path() / "zuno-win32-long.txt";
    std::ofstream(file, std::ios::binary) << text;
    ui.answerFileDialog(file.string());
    ui.click("Form1", "OpenFileBtn");
    ui.click("Form1", "Button1");
    HWND memo = ui.hwnd("Form2", "Memo1");
    EXPECT_EQ(ui.text("Form2", "Memo1"), text);
    DWORD start = 1;
    DWORD end = 1;
    SendMessageW(memo, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 0u);
    EXPECT_EQ(SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_FALSE(SendMessageW(memo, EM_GETMODIFY, 0, 0));
    EXPECT_FALSE(SendMessageW(memo, EM_CANUNDO, 0, 0));
    ui.click("Form1", "Button1");
    std::filesystem::remove(file);
}

// A text that is UTF-8 in its first piece but not after it is read whole
// as Windows-1250, as it would be in one piece.
TEST_F(Win32Windows, LongTextThatStopsBeingUtf8IsReadWholeAsWindows1250) {
    std::string text;
    while (text.size() < 300 * 1024) {
        text += "\xc5\xbe\r\n"; // UTF-8 of "ž"
    }
    text += "\x9e\r\n"; // "ž" in Windows-1250
    const auto file = std::filesystem::temp_directory_path() / "zuno-win32-mixed.txt";
    std::ofstream(file, std::ios::binary) << text;
    ui.answerFileDialog(file.string());
    ui.click("Form1", "OpenFileBtn");
    ui.click("Form1", "Button1");
    const std::string shown = ui.text("Form2", "Memo1");
    EXPECT_TRUE(shown.starts_with("\xc4\xb9\xc4\xbe\r\n")); // "Ĺľ": C5 BE as Windows-1250
    EXPECT_TRUE(shown.ends_with("\xc4\xbe\r\n\xc5\xbe\r\n"));
    ui.click("Form1", "Button1");
    std::filesystem::remove(file);
}

// Enter presses the focused button, though no button is the default; in
// an edit it does nothing.
TEST_F(Win32Windows, EnterPressesTheFocusedButtonOnly) {
    modelForm("Form3")->Visible = true;
    testBackend().processMessages();
    HWND password = ui.hwnd("Form1", "PasswordEdit");
    SetForegroundWindow(ui.hwnd("Form1"));
    SetFocus(password);
    pressKey(password, VK_RETURN);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_TRUE(ui.visible("Form3"));
    HWND close = ui.hwnd("Form3", "Button1");
    SetForegroundWindow(ui.hwnd("Form3"));
    SetFocus(close);
    pressKey(close, VK_RETURN);
    EXPECT_FALSE(ui.visible("Form3"));
}

// Alt with the underlined letter presses the button: "&Dešifrování"
// checks the password first.
TEST_F(Win32Windows, AltWithTheAccessKeyPressesTheButton) {
    ui.type("PasswordEdit", "a");
    ui.type("ConfirmEdit", "b");
    HWND confirm = ui.hwnd("Form1", "ConfirmEdit");
    SetForegroundWindow(ui.hwnd("Form1"));
    SetFocus(confirm);
    PostMessageA(confirm, WM_SYSCHAR, 'd', 1 << 29);
    testBackend().processMessages();
    const auto shown = ui.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Hesla se neshodují! Zadejte je znovu!");
}

// An answer with a filter index picks that file type in the real dialog,
// which gives both back to the layer.
// .kry's filter, and the last one: .kry and age files both.
TEST_F(Win32Windows, TheRealFileDialogTakesTheAnswersFilterIndex) {
    for (const auto& [name, index] :
         {std::pair{"zuno-win32-typed.kry", 2}, {"zuno-win32-typed.age", 6}}) {
        const auto file = std::filesystem::temp_directory_path() / name;
        std::ofstream(file, std::ios::binary) << "x";
        DialogSeam::answerNextFileDialog(file.string(), index);
        ui.click("Form1", "OpenFileBtn");
        EXPECT_EQ(Form1->OpenFileDialog->FilterIndex, index);
        EXPECT_EQ(Form1->OpenFileDialog->FileName, file.string());
        EXPECT_EQ(DialogSeam::pendingFileDialogAnswers(), 0u);
        SetCurrentDirectoryA(file.parent_path().string().c_str()); // the dialog went there
        std::filesystem::remove(file);
    }
}

// What a real box showed, read here while it is up: with the seam
// attended the backend leaves the box to this reader.
struct RealBox {
    HWND owner = nullptr;
    bool icon = false;
    std::string text;
};

RealBox& realBox() {
    static RealBox box;
    return box;
}

BOOL CALLBACK readBoxStatic(HWND child, LPARAM) {
    char className[16] = {};
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Static") != 0) {
        return TRUE;
    }
    if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        realBox().icon = true;
    } else if (std::string text = utf8FromWide(windowTextWide(child));
               text.size() > realBox().text.size()) {
        realBox().text = text;
    }
    return TRUE;
}

BOOL CALLBACK findBox(HWND window, LPARAM found) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    if (IsWindowVisible(window) && lstrcmpA(className, "#32770") == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK readAndCloseBox(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findBox, reinterpret_cast<LPARAM>(&box));
    if (box && !realBox().owner) {
        realBox().owner = GetWindow(box, GW_OWNER);
        EnumChildWindows(box, readBoxStatic, 0);
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    }
}

struct BoxCase {
    const char* name;
    bool withMissingFile; // else with no file
    bool errorBox;
};

class ShownBoxOnScreen : public ::testing::TestWithParam<BoxCase> {};

// The program's message box and the framework's error box both belong to
// the main window and show the error icon.
TEST_P(ShownBoxOnScreen, BelongsToTheMainWindowWithItsIcon) {
    const auto missing = std::filesystem::temp_directory_path() / "zuno-win32-missing.txt";
    Win32Driver ui;
    ui.startWith(GetParam().withMissingFile ? std::vector{missing.string()}
                                            : std::vector<std::string>{});
    DialogSeam::setUnattended(false);
    realBox() = {};
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, readAndCloseBox);
    ui.click("Form1", "Button1");
    KillTimer(nullptr, timer);
    EXPECT_EQ(realBox().owner, ui.hwnd("Form1"));
    EXPECT_TRUE(realBox().icon);
    ASSERT_EQ(DialogSeam::boxes().size(), 1u);
    const ShownBox& asked = DialogSeam::boxes()[0];
    EXPECT_EQ(asked.errorBox, GetParam().errorBox);
    EXPECT_EQ(realBox().text, displayUtf8(asked.text));
    EXPECT_EQ(asked.onScreenText, ""); // attended: the backend read nothing
}

INSTANTIATE_TEST_SUITE_P(Boxes, ShownBoxOnScreen,
                         ::testing::Values(BoxCase{"NoFileMessage", false, false},
                                           BoxCase{"MissingFileErrorBox", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// How a real box held its text, read while it was up.
struct BoxFit {
    std::wstring text;
    bool whole = false;     // the text control holds the wrapped text
    bool linesWhole = true; // every line after the first unbroken
    bool onScreen = false;
};

BoxFit& boxFit() {
    static BoxFit fit;
    return fit;
}

BOOL CALLBACK measureBoxText(HWND child, LPARAM) {
    wchar_t className[16] = {};
    GetClassNameW(child, className, 16);
    if (lstrcmpiW(className, L"Static") != 0 ||
        (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        return TRUE;
    }
    const std::wstring text = windowTextWide(child);
    if (text.size() <= boxFit().text.size()) {
        return TRUE;
    }
    boxFit().text = text;
    RECT client;
    GetClientRect(child, &client);
    HDC dc = GetDC(child);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
    RECT needed = {0, 0, client.right, 0};
    DrawTextW(dc, text.c_str(), -1, &needed,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    boxFit().whole = needed.bottom <= client.bottom && needed.right <= client.right;
    for (size_t end = text.find(L'\n'); end != std::wstring::npos;) {
        const size_t next = text.find(L'\n', end + 1);
        const std::wstring line = text.substr(end + 1, next - end - 1);
        SIZE extent = {};
        GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &extent);
        boxFit().linesWhole = boxFit().linesWhole && extent.cx <= client.right;
        end = next;
    }
    SelectObject(dc, previous);
    ReleaseDC(child, dc);
    return TRUE;
}

void CALLBACK measureAndCloseBox(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findBox, reinterpret_cast<LPARAM>(&box));
    if (box && boxFit().text.empty()) {
        EnumChildWindows(box, measureBoxText, 0);
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
        RECT place;
        GetWindowRect(box, &place);
        boxFit().onScreen =
            place.left >= monitor.rcWork.left && place.right <= monitor.rcWork.right &&
            place.top >= monitor.rcWork.top && place.bottom <= monitor.rcWork.bottom;
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    }
}

// Every box the windows show holds its text whole and on the screen, and
// a line of its own (a command) unbroken, whatever the code page.
TEST_F(Win32Windows, EveryMessageFitsItsBox) {
    DialogSeam::setUnattended(false);
    for (const ui::Message& message : everyMessage()) {
        SCOPED_TRACE(displayUtf8(message.text));
        boxFit() = {};
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, measureAndCloseBox);
        vcl::MessageBox(Form1, message.text, message.caption, 0x10);
        KillTimer(nullptr, timer);
        EXPECT_EQ(utf8FromWide(boxFit().text), displayUtf8(message.text));
        EXPECT_TRUE(boxFit().whole);
        EXPECT_TRUE(boxFit().linesWhole);
        EXPECT_TRUE(boxFit().onScreen);
    }
}

RECT placeInParent(HWND control) {
    RECT place;
    GetWindowRect(control, &place);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// Whether the control shows its whole text in its font: a button's inside
// its edge and focus frame, a label's as it wraps, one row of an edit, and
// a list's rows as high as its letters and as wide as it scrolls.
void expectTextWhole(HWND control, const std::string& name) {
    wchar_t className[16] = {};
    GetClassNameW(control, className, 16);
    const std::wstring text = windowTextWide(control);
    RECT client;
    GetClientRect(control, &client);
    HDC dc = GetDC(control);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    RECT needed = {0, 0, client.right, 0};
    if (lstrcmpiW(className, L"Button") == 0) {
        const int inset = GetSystemMetricsForDpi(SM_CXEDGE, GetDpiForWindow(control)) + 1;
        DrawTextW(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_SINGLELINE);
        EXPECT_LE(needed.right, client.right - 2 * inset) << name;
        EXPECT_LE(needed.bottom, client.bottom - 2 * inset) << name;
    } else if (lstrcmpiW(className, L"Static") == 0) {
        const bool wraps = (GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_LEFT;
        DrawTextW(dc, text.c_str(), -1, &needed,
                  DT_CALCRECT | DT_EXPANDTABS | (wraps ? DT_WORDBREAK : DT_SINGLELINE));
        EXPECT_LE(needed.right, client.right) << name;
        EXPECT_LE(needed.bottom, client.bottom) << name;
    } else if (lstrcmpiW(className, L"Edit") == 0) {
        EXPECT_GE(client.bottom, metrics.tmHeight) << name;
    } else if (lstrcmpiW(className, L"ListBox") == 0) {
        EXPECT_GE(SendMessageW(control, LB_GETITEMHEIGHT, 0, 0), metrics.tmHeight) << name;
        EXPECT_GE(client.bottom, 2 * metrics.tmHeight) << name;
        const auto extent = static_cast<long>(SendMessageW(control, LB_GETHORIZONTALEXTENT, 0, 0));
        const auto count = static_cast<int>(SendMessageW(control, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            std::wstring item(size_t(SendMessageW(control, LB_GETTEXTLEN, WPARAM(i), 0)), L'\0');
            SendMessageW(control, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(item.data()));
            SIZE size = {};
            GetTextExtentPoint32W(dc, item.c_str(), static_cast<int>(item.size()), &size);
            EXPECT_GE(extent, size.cx) << name << " " << i;
            if (size.cx > client.right) { // its scroll bar shown
                EXPECT_TRUE(GetWindowLongW(control, GWL_STYLE) & WS_HSCROLL) << name << " " << i;
            }
        }
    }
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
}

// The keys window shows every caption and item whole (a long item scrolled
// to), each control inside the window's client area and clear of the
// others, on both code pages and at 96 and 144 dpi.
TEST_F(Win32Windows, KeysWindowShowsEveryTextWholeAndApart) {
    ui.chooseMenu("Kle1");
    ASSERT_TRUE(ui.visible("Form5"));
    // A post-quantum key is some 1,950 letters long.
    Form5->RecipientsList->Items->Add("age1pq1" + std::string(1950, 'q'));
    Form5->IdentitiesList->Items->Add(
        "C:\\Users\\Jana Nováková\\Dokumenty\\Velmi dlouhá složka s klíči\\zuno-klíč.txt");
    testBackend().processMessages();
    RECT client;
    GetClientRect(ui.hwnd("Form5"), &client);
    std::vector<std::pair<std::string, RECT>> placed;
    for (const TComponent* component : Form5->components()) {
        if (!dynamic_cast<const TControl*>(component)) {
            continue;
        }
        const std::string& name = component->Name;
        HWND control = ui.hwnd("Form5", name);
        ASSERT_NE(control, nullptr) << name;
        const RECT place = placeInParent(control);
        EXPECT_TRUE(place.left >= 0 && place.top >= 0 && place.right <= client.right &&
                    place.bottom <= client.bottom)
            << name;
        for (const auto& [other, its] : placed) {
            RECT common;
            EXPECT_FALSE(IntersectRect(&common, &place, &its)) << name << " over " << other;
        }
        placed.emplace_back(name, place);
        expectTextWhole(control, name);
    }
}

// The format line beside the file holds each format's words whole.
TEST_F(Win32Windows, FormatLineHoldsEachFormatsWords) {
    for (const char* item : {"ifrovatdoformtukryprostarverzeslabochrana1", "ifrovatproklepjemcage1",
                             "ifrovatdoformtuagesilnochrana1"}) {
        ui.chooseMenu(item);
        testBackend().processMessages();
        expectTextWhole(ui.hwnd("Form1", "FormatLabel"), item);
    }
}

TEST_F(Win32Windows, FocusGoesToTheFirstTabStop) {
    SetForegroundWindow(ui.hwnd("Form1"));
    SetActiveWindow(ui.hwnd("Form1"));
    testBackend().processMessages();
    EXPECT_EQ(GetFocus(), ui.hwnd("Form1", "EncryptBtn"));
}

} // namespace
} // namespace vcl::win32
