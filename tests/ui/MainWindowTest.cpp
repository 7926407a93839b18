// The main window as the window description builds it: every named control, the handler
// bindings, the looks' rules and the image lists. Screenshots of the window and its five pages
// go to the build directory for a look by eye.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QSvgRenderer>
#include <QtMath>

#include "FontColor.h"
#include "Picture.h"
#include "Pie.h"
#include "ShadowEffect.h"
#include "TestWindow.h"
#include "WindowControls.h"

namespace {

// Rows use this where a control carries no Tag. The test reads property("Tag").toInt(), which
// gives 0 both for a missing property and for a Tag set to 0, so the two cases cannot be told
// apart here.
constexpr int kNoTag = 0;  // an unset Tag reads as 0, as in the handlers

// One row per named control. The control test looks each row up by objectName, and it also fails
// on any named child widget missing from kControls. Adding a control to the window therefore needs
// a row here.
struct ControlRow {
  // The objectName passed to findChild. The search is recursive, so the name must be unique in the
  // whole window.
  const char* name;
  // Compared with EXPECT_STREQ against metaObject()->className(), so a subclass of the listed
  // class fails the check.
  const char* kind;  // exact class name
  // The objectName of the direct parentWidget, not of any ancestor further up.
  const char* parent;
  // Exact geometry in the parent's coordinates, compared with QRect equality.
  QRect geometry;
  const char* text;  // nullptr: the control has no text of its own (or it is not checked)
  // Compared with the "Tag" property read as an int; kNoTag stands for an unset Tag.
  int tag;
  // The expected toolTip. An empty string requires that the control has no tooltip at all.
  const char* hint;
  QRgb fontColor;  // 0: not checked
};

// Every named control of the window.
const ControlRow kControls[] = {
    // Status bar.
    {"ToolBarTop", "QFrame", "MainWindow", {0, 0, 420, 48}, nullptr, kNoTag, "", 0},
    {"RectBarTop", "TRectangle", "ToolBarTop", {0, 0, 420, 48}, nullptr, kNoTag, "", 0},
    {"RectConnStatus", "TRectangle", "RectBarTop", {8, 30, 20, 6}, nullptr, kNoTag, "", 0},
    {"LabTx", "QLabel", "RectBarTop", {36, 26, 32, 14}, "Tx", kNoTag, "", 0xFF808080},
    {"LabRx", "QLabel", "RectBarTop", {60, 26, 32, 14}, "Rx", kNoTag, "", 0xFF808080},
    {"LabQ250Stat", "QLabel", "RectBarTop", {328, 26, 44, 14}, "Q250", kNoTag, "", 0xFF808080},
    {"StatusLabel", "QLabel", "ToolBarTop", {0, 0, 420, 17}, "...", kNoTag, "", 0xFFCD5C5C},
    // The mark of readings that are not live, empty while they are.
    {"LabNoLink", "QLabel", "RectBarTop", {96, 24, 228, 18}, "", kNoTag, "", 0xFFFFA500},
    // Display.
    {"PanelTopDisplay", "QFrame", "MainWindow", {0, 48, 420, 190}, nullptr, kNoTag, "", 0},
    {"RectMainDisplay", "TRectangle", "PanelTopDisplay", {0, 0, 420, 190}, nullptr, kNoTag, "", 0},
    {"Rectangle7LED", "TRectangle", "RectMainDisplay", {40, 30, 180, 80}, nullptr, kNoTag, "", 0},
    {"LEDDisp1", "TGlyph", "Rectangle7LED", {0, 0, 58, 80}, nullptr, kNoTag, "", 0},
    {"LEDDisp2", "TGlyph", "Rectangle7LED", {61, 0, 58, 80}, nullptr, kNoTag, "", 0},
    {"LEDDisp3", "TGlyph", "Rectangle7LED", {122, 0, 58, 80}, nullptr, kNoTag, "", 0},
    {"LabelTempSet",
     "QLabel",
     "RectMainDisplay",
     {44, 119, 180, 58},
     "--°C",
     kNoTag,
     "",
     0xFFDC143C},
    // The work times, each under the words that say which it is.
    {"LabWorkTimerTitle",
     "QLabel",
     "RectMainDisplay",
     {260, 2, 136, 14},
     "Czas pracy",
     kNoTag,
     "",
     0xFF1E90FF},
    {"LabSetWorkTimeTitle",
     "QLabel",
     "RectMainDisplay",
     {260, 54, 136, 14},
     "Ustawiony czas pracy",
     kNoTag,
     "",
     0xFF1E90FF},
    {"LabWorkTimer",
     "QLabel",
     "RectMainDisplay",
     {260, 10, 136, 50},
     "--:--",
     kNoTag,
     "",
     0xFF4876FF},
    {"LabSetWorkTime",
     "QLabel",
     "RectMainDisplay",
     {260, 62, 136, 50},
     "--:--",
     kNoTag,
     "",
     0xFF436EEE},
    {"RectTimer", "TRectangle", "RectMainDisplay", {300, 110, 60, 60}, nullptr, kNoTag, "", 0},
    // The demo's mark, empty outside the demo.
    {"LabDemo", "QLabel", "RectMainDisplay", {8, 6, 200, 18}, "", kNoTag, "", 0xFFFFA500},
    {"ImgTimer", "TPicture", "RectTimer", {0, 0, 60, 60}, nullptr, kNoTag, "", 0},
    {"PieWorkTimer", "TPie", "RectTimer", {0, 0, 60, 60}, nullptr, kNoTag, "", 0},
    // Pages.
    {"TabControl", "QStackedWidget", "MainWindow", {0, 238, 420, 598}, nullptr, kNoTag, "", 0},
    {"TabPanel", "QWidget", "TabControl", {0, 0, 420, 598}, nullptr, kNoTag, "", 0},
    {"TabSetTemp", "QWidget", "TabControl", {0, 0, 420, 598}, nullptr, kNoTag, "", 0},
    {"TabSetTime", "QWidget", "TabControl", {0, 0, 420, 598}, nullptr, kNoTag, "", 0},
    {"TabSetSauna", "QWidget", "TabControl", {0, 0, 420, 598}, nullptr, kNoTag, "", 0},
    {"TabConfig", "QWidget", "TabControl", {0, 0, 420, 598}, nullptr, kNoTag, "", 0},
    // Title bars.
    {"Rectangle1", "TRectangle", "TabPanel", {0, 0, 420, 55}, nullptr, kNoTag, "", 0},
    {"LabelTab1",
     "QLabel",
     "Rectangle1",
     {0, 12, 420, 30},
     "Sterowanie sauną",
     kNoTag,
     "",
     0xFFDC143C},
    {"Image1", "TPicture", "TabPanel", {10, 2, 50, 50}, nullptr, kNoTag, "", 0},
    {"Rectangle4", "TRectangle", "TabSetTemp", {0, 0, 420, 55}, nullptr, kNoTag, "", 0},
    {"Label1",
     "QLabel",
     "Rectangle4",
     {0, 12, 420, 30},
     "Ustawianie temperatury",
     kNoTag,
     "",
     0xFFDC143C},
    {"Image2", "TPicture", "Rectangle4", {10, 2, 50, 50}, nullptr, kNoTag, "", 0},
    {"Rectangle8", "TRectangle", "TabSetTime", {0, 0, 420, 55}, nullptr, kNoTag, "", 0},
    {"Label8",
     "QLabel",
     "Rectangle8",
     {0, 12, 420, 30},
     "Ustawianie czasu pracy",
     kNoTag,
     "",
     0xFF1E90FF},
    {"Image3", "TPicture", "Rectangle8", {10, 2, 50, 50}, nullptr, kNoTag, "", 0},
    {"Rectangle5", "TRectangle", "TabSetSauna", {0, 0, 420, 55}, nullptr, kNoTag, "", 0},
    {"Label2",
     "QLabel",
     "Rectangle5",
     {0, 12, 420, 30},
     "Ustawienia sauny",
     kNoTag,
     "",
     0xFFA9A9A9},
    {"Image4", "TPicture", "Rectangle5", {10, 2, 50, 50}, nullptr, kNoTag, "", 0},
    {"TempCurve", "TTempCurve", "TabSetSauna", {10, 70, 400, 420}, nullptr, kNoTag, "", 0},
    {"LabPlanCurve", "QLabel", "TabSetSauna", {10, 500, 290, 40}, "", kNoTag, "", 0xFF1E90FF},
    {"BtPlanCurve",
     "QPushButton",
     "TabSetSauna",
     {310, 505, 100, 30},
     "Gotowa o…",
     kNoTag,
     "Zaplanuj nagrzanie sauny na wybraną godzinę.",
     0},
    {"Rectangle6", "TRectangle", "TabConfig", {0, 0, 420, 55}, nullptr, kNoTag, "", 0},
    {"Label3",
     "QLabel",
     "Rectangle6",
     {0, 12, 420, 30},
     "Ustawienia programu",
     kNoTag,
     "",
     0xFF1E90FF},
    {"Image5", "TPicture", "Rectangle6", {10, 2, 50, 50}, nullptr, kNoTag, "", 0},
    // Main page.
    {"Rectangle2", "TRectangle", "TabPanel", {10, 66, 160, 94}, nullptr, kNoTag, "", 0},
    {"LabInfo1",
     "QLabel",
     "Rectangle2",
     {0, 10, 160, 25},
     "Typ sterownika:",
     kNoTag,
     "",
     0xFF1E90FF},
    {"LabConType", "QLabel", "Rectangle2", {0, 35, 160, 35}, "K52", kNoTag, "", 0xFF1E90FF},
    {"Rectangle7", "TRectangle", "TabPanel", {10, 170, 160, 90}, nullptr, kNoTag, "", 0},
    {"Label9",
     "QLabel",
     "Rectangle7",
     {0, 10, 160, 25},
     "Wersja programu:",
     kNoTag,
     "",
     0xFF1E90FF},
    {"LabConVersion", "QLabel", "Rectangle7", {0, 35, 160, 35}, "2.55", kNoTag, "", 0xFF1E90FF},
    // In the place of the two boxes above until a controller has answered.
    {"RectFirstStart", "TRectangle", "TabPanel", {10, 66, 160, 194}, nullptr, kNoTag, "", 0},
    {"LabFirstStart",
     "QLabel",
     "RectFirstStart",
     {6, 6, 148, 140},
     "Brak odczytów: sterownik jeszcze nie odpowiedział. Sprawdź jego adres na stronie "
     "połączenia.",
     kNoTag,
     "",
     0xFF1E90FF},
    {"BtFirstStart",
     "QPushButton",
     "RectFirstStart",
     {6, 154, 148, 32},
     "Strona połączenia",
     4,
     "Otwiera stronę połączenia, tę samą co koło zębate na dole.",
     0},
    {"RectReady", "TRectangle", "TabPanel", {10, 270, 160, 90}, nullptr, kNoTag, "", 0},
    {"LabReady", "QLabel", "RectReady", {4, 8, 152, 74}, "", kNoTag, "", 0xFF1E90FF},
    {"RectPlan", "TRectangle", "TabPanel", {10, 370, 160, 90}, nullptr, kNoTag, "", 0},
    {"LabPlan", "QLabel", "RectPlan", {4, 4, 152, 50}, "Brak planu", kNoTag, "", 0xFF1E90FF},
    {"BtPlan",
     "QPushButton",
     "RectPlan",
     {4, 58, 94, 28},
     "Gotowa o…",
     kNoTag,
     "Zaplanuj nagrzanie sauny na wybraną godzinę.",
     0},
    {"BtPlanCancel",
     "QPushButton",
     "RectPlan",
     {102, 58, 54, 28},
     "Anuluj",
     kNoTag,
     "Usuń plan nagrzania.",
     0},
    {"BtSaunaMode",
     "TPictureButton",
     "TabPanel",
     {10, 468, 160, 90},
     "",
     kNoTag,
     "Zmiana typu grzania sauny.",
     0},
    {"Label7",
     "QLabel",
     "BtSaunaMode",
     {8, 6, 88, 36},
     "Wybór typu grzania.",
     kNoTag,
     "",
     0xFFF08080},
    // The heating type's name beside its picture, empty until the controller has answered.
    {"LabHeatingType", "QLabel", "BtSaunaMode", {8, 46, 88, 38}, "", kNoTag, "", 0xFFF08080},
    {"RectBtSS", "TRectangle", "TabPanel", {230, 60, 190, 533}, nullptr, kNoTag, "", 0},
    {"BtAromaSS",
     "TPictureButton",
     "RectBtSS",
     {20, 10, 160, 90},
     "Aroma",
     115,
     "Sterowanie aromatem",
     0},
    {"BtVentSS",
     "TPictureButton",
     "RectBtSS",
     {20, 110, 160, 90},
     "Vent",
     116,
     "Sterowanie wentylacją",
     0},
    {"BtLight2SS",
     "TPictureButton",
     "RectBtSS",
     {20, 210, 160, 90},
     "Light 2",
     112,
     "Sterowanie oświetleniem 2",
     0},
    {"BtLight1SS",
     "TPictureButton",
     "RectBtSS",
     {20, 310, 160, 90},
     "Light 1",
     111,
     "Sterowanie oświetleniem 1",
     0},
    {"BtHeaterSS", "TPictureButton", "RectBtSS", {20, 410, 160, 90}, "", 110, "", 0},
    {"LampAroma", "TRectangle", "BtAromaSS", {8, 8, 30, 15}, nullptr, kNoTag, "", 0},
    {"LampVent", "TRectangle", "BtVentSS", {8, 8, 30, 15}, nullptr, kNoTag, "", 0},
    {"LampLight2", "TRectangle", "BtLight2SS", {8, 8, 30, 15}, nullptr, kNoTag, "", 0},
    {"LampLight1", "TRectangle", "BtLight1SS", {8, 8, 30, 15}, nullptr, kNoTag, "", 0},
    {"LampHeater", "TRectangle", "BtHeaterSS", {8, 8, 30, 15}, nullptr, kNoTag, "", 0},
    // The devices' names under their lamps.
    {"LabAroma", "QLabel", "BtAromaSS", {8, 28, 88, 54}, "Aromat", kNoTag, "", 0xFFF08080},
    {"LabVent", "QLabel", "BtVentSS", {8, 28, 88, 54}, "Wentylacja", kNoTag, "", 0xFFF08080},
    {"LabLight2", "QLabel", "BtLight2SS", {8, 28, 88, 54}, "Oświetlenie 2", kNoTag, "", 0xFFF08080},
    {"LabLight1", "QLabel", "BtLight1SS", {8, 28, 88, 54}, "Oświetlenie 1", kNoTag, "", 0xFFF08080},
    {"LabHeater", "QLabel", "BtHeaterSS", {8, 28, 88, 54}, "Piec", kNoTag, "", 0xFFF08080},
    // Temperature editor.
    {"Rectangle3", "TRectangle", "TabSetTemp", {30, 65, 280, 460}, nullptr, kNoTag, "", 0},
    {"BtSetTempUp",
     "TPictureButton",
     "Rectangle3",
     {5, 5, 270, 90},
     "",
     1,
     "Zwiększanie wartości o 1C",
     0},
    {"LabSetTemp", "QLabel", "Rectangle3", {5, 100, 270, 117}, "50", kNoTag, "", 0xFFDC143C},
    {"BtSetTempDn",
     "TPictureButton",
     "Rectangle3",
     {5, 225, 270, 90},
     "",
     2,
     "Zmniejszanie wartości o 1C",
     0},
    // Why the page waits, or gave up; empty while there is nothing to say.
    {"LabSetTempNote", "QLabel", "Rectangle3", {5, 317, 270, 41}, "", kNoTag, "", 0xFFCD5C5C},
    {"BtSetTempWrite",
     "TPictureButton",
     "Rectangle3",
     {5, 360, 270, 90},
     "Zapisz",
     4,
     "Zapisz zmainy do sterownika.",
     0},
    {"RectScrollSP", "TRectangle", "TabSetTemp", {320, 65, 90, 460}, nullptr, kNoTag, "", 0},
    {"LabSetTempMax", "QLabel", "RectScrollSP", {5, 5, 80, 25}, "110", kNoTag, "", 0xFFDC143C},
    {"LabSetTempMin", "QLabel", "RectScrollSP", {5, 430, 80, 25}, "40", kNoTag, "", 0xFFDC143C},
    {"ScBarSetTemp", "QScrollBar", "RectScrollSP", {1, 30, 88, 400}, nullptr, 3, "", 0},
    // Work-time editor.
    {"Rectangle9", "TRectangle", "TabSetTime", {30, 65, 280, 460}, nullptr, kNoTag, "", 0},
    {"BtSetTimeUp",
     "TPictureButton",
     "Rectangle9",
     {5, 5, 270, 90},
     "",
     11,
     "Zwiększanie czasu pracy",
     0},
    {"LabSetTime", "QLabel", "Rectangle9", {5, 100, 270, 117}, "02:00", kNoTag, "", 0xFF1E90FF},
    {"BtSetTimeDn",
     "TPictureButton",
     "Rectangle9",
     {5, 225, 270, 90},
     "",
     12,
     "Zmniejszanie czasu pracy",
     0},
    {"LabSetTimeNote", "QLabel", "Rectangle9", {5, 317, 270, 41}, "", kNoTag, "", 0xFF1E90FF},
    {"BtSetTimeWrite",
     "TPictureButton",
     "Rectangle9",
     {5, 360, 270, 90},
     "Zapisz",
     14,
     "Zapisz zmainy do sterownika.",
     0},
    {"Rectangle10", "TRectangle", "TabSetTime", {320, 65, 90, 460}, nullptr, kNoTag, "", 0},
    {"LabSetTimeMax", "QLabel", "Rectangle10", {5, 5, 80, 25}, "10:30", kNoTag, "", 0xFF1E90FF},
    {"LabSetTimeMin", "QLabel", "Rectangle10", {5, 430, 80, 25}, "00:30", kNoTag, "", 0xFF1E90FF},
    {"ScBarSetTime", "QScrollBar", "Rectangle10", {1, 30, 88, 400}, nullptr, 13, "", 0},
    // Connection settings.
    {"RectPortPram", "TRectangle", "TabConfig", {5, 60, 410, 129}, nullptr, kNoTag, "", 0},
    {"Label5", "QLabel", "RectPortPram", {10, 5, 400, 17}, "Adres IP", kNoTag, "", 0xFF1E90FF},
    {"EditTCP_IPNum",
     "QLineEdit",
     "RectPortPram",
     {10, 27, 390, 30},
     "192.168.0.222",
     0,
     "",
     0xFF1E90FF},
    {"Label6", "QLabel", "RectPortPram", {10, 62, 400, 17}, "Numer portu", kNoTag, "", 0xFF1E90FF},
    {"EditTCP_PortNum", "QLineEdit", "RectPortPram", {10, 84, 390, 30}, "502", 0, "", 0xFF1E90FF},
    {"RectParam", "TRectangle", "TabConfig", {5, 199, 410, 110}, nullptr, kNoTag, "", 0},
    {"CheckBoxIPConst",
     "QCheckBox",
     "RectParam",
     {10, 10, 400, 20},
     "IP  Stałe",
     1,
     "",
     0xFF808080},
    {"CheckBoxIPAuto",
     "QCheckBox",
     "RectParam",
     {10, 40, 400, 20},
     "IP Wyszukaj automatycznie",
     2,
     "",
     0xFF808080},
    {"CheckBoxConnectAuto",
     "QCheckBox",
     "RectParam",
     {10, 70, 400, 20},
     "Połącz automatycznie",
     3,
     "",
     0xFF808080},
    {"BtWiFiConnect", "TPictureButton", "TabConfig", {255, 334, 160, 90}, "Start Q250", 0, "", 0},
    {"LabSSSerwer",
     "QLabel",
     "BtWiFiConnect",
     {0, 32, 160, 25},
     "SERWER START",
     kNoTag,
     "",
     0xFF00A000},
    // The link search's progress and outcome, empty until a search runs.
    {"LabSearchState", "QLabel", "TabConfig", {10, 334, 235, 90}, "", kNoTag, "", 0xFF1E90FF},
    // The link-quality readout; its figures are the live view's.
    {"RectLinkQuality", "TRectangle", "TabConfig", {5, 428, 410, 56}, nullptr, kNoTag, "", 0},
    {"LabRoundTrip",
     "QLabel",
     "RectLinkQuality",
     {8, 3, 300, 16},
     "Czas odpowiedzi, mediana / maks. (1 min):",
     kNoTag,
     "",
     0xFF1E90FF},
    {"LabRoundTripValue",
     "QLabel",
     "RectLinkQuality",
     {308, 3, 94, 16},
     nullptr,
     kNoTag,
     "",
     0xFFE0E0E0},
    {"LabFailures",
     "QLabel",
     "RectLinkQuality",
     {8, 20, 300, 16},
     "Przekroczenia czasu / ponowne połączenia (10 min):",
     kNoTag,
     "",
     0xFF1E90FF},
    {"LabFailuresValue",
     "QLabel",
     "RectLinkQuality",
     {308, 20, 94, 16},
     nullptr,
     kNoTag,
     "",
     0xFFE0E0E0},
    {"LabLastReply",
     "QLabel",
     "RectLinkQuality",
     {8, 37, 300, 16},
     "Od ostatniej dobrej odpowiedzi:",
     kNoTag,
     "",
     0xFF1E90FF},
    {"LabLastReplyValue",
     "QLabel",
     "RectLinkQuality",
     {308, 37, 94, 16},
     nullptr,
     kNoTag,
     "",
     0xFFE0E0E0},
    {"Rectangle11", "TRectangle", "TabConfig", {5, 488, 410, 100}, nullptr, kNoTag, "", 0},
    {"Image7", "TPicture", "Rectangle11", {8, 8, 191, 49}, nullptr, kNoTag, "", 0},
    {"Label10",
     "QLabel",
     "Rectangle11",
     {8, 57, 217, 30},
     "TepoSauna Ver.: 1.00",
     kNoTag,
     "",
     0xFF1E90FF},
    // Navigation bar, laid out by FormCreate with gaps of 30.
    {"ToolBarBottom", "QFrame", "MainWindow", {0, 836, 420, 48}, nullptr, kNoTag, "", 0},
    {"BtSelTabMain",
     "TPictureButton",
     "ToolBarBottom",
     {30, 0, 48, 48},
     "",
     0,
     "Sterowanie sauną (Ctrl+1)",
     0},
    {"BtSelTabTemp",
     "TPictureButton",
     "ToolBarBottom",
     {108, 0, 48, 48},
     "",
     1,
     "Ustawianie temperatury (Ctrl+2)",
     0},
    {"BtSelTabTime",
     "TPictureButton",
     "ToolBarBottom",
     {186, 0, 48, 48},
     "",
     2,
     "Ustawianie czasu pracy (Ctrl+3)",
     0},
    {"BtSelTabParam",
     "TPictureButton",
     "ToolBarBottom",
     {264, 0, 48, 48},
     "",
     3,
     "Ustawianie parametrów sauny (Ctrl+4)",
     0},
    {"BtSelTabSettings",
     "TPictureButton",
     "ToolBarBottom",
     {342, 0, 48, 48},
     "",
     4,
     "Ustawianie parametrów programu (Ctrl+5)",
     0},
};

// Pictures of the picture buttons: look, image list and index.
struct ButtonRow {
  // Looked up as a TPictureButton; a row whose control has another class fails the non-null
  // assertion.
  const char* name;
  // The button's look name. The shadow test also picks the expected effect from it, using
  // kFaceLook for BLButton1Style and kIconLook for every other look.
  const char* look;
  // Name of the image list, as returned by imageList().
  const char* imageList;
  // Index into that list; BtWiFiConnect expects -1.
  int imageIndex;
};

// Unlike the other tables, this one is not checked for completeness: a TPictureButton without a
// row here passes this test. The shadow test still covers it.
const ButtonRow kButtons[] = {
    {"BtSaunaMode", "BLButton1Style", "ImageListBR", IMAGE_HEATER},
    {"BtAromaSS", "BLButton1Style", "ImageListBR", IMAGE_AROMA},
    {"BtVentSS", "BLButton1Style", "ImageListBR", IMAGE_VENT},
    {"BtLight2SS", "BLButton1Style", "ImageListBR", IMAGE_LIGHT},
    {"BtLight1SS", "BLButton1Style", "ImageListBR", IMAGE_LIGHT},
    {"BtHeaterSS", "BLButton1Style", "ImageListBR", IMAGE_HEATER},
    {"BtWiFiConnect", "BLButton1Style", "ImageListSS", -1},
    {"BtSetTempUp", "BLButtonSSStyle", "ImageListBR", IMAGE_KEY_UP},
    {"BtSetTempDn", "BLButtonSSStyle", "ImageListBR", IMAGE_KEY_DN},
    {"BtSetTempWrite", "BLButtonSSStyle", "ImageListBR", IMAGE_KEY_ENTER},
    {"BtSetTimeUp", "BLButtonSSStyle", "ImageListSS", IMAGE_KEY_UP},
    {"BtSetTimeDn", "BLButtonSSStyle", "ImageListSS", IMAGE_KEY_DN},
    {"BtSetTimeWrite", "BLButtonSSStyle", "ImageListSS", IMAGE_KEY_ENTER},
    {"BtSelTabMain", "BLButtonSSStyle", "ImageListSS", IMAGE_HEATER},
    {"BtSelTabTemp", "BLButtonSSStyle", "ImageListSS", IMAGE_TEMP},
    {"BtSelTabTime", "BLButtonSSStyle", "ImageListSS", IMAGE_TIME},
    {"BtSelTabParam", "BLButtonSSStyle", "ImageListSS", IMAGE_SET},
    {"BtSelTabSettings", "BLButtonSSStyle", "ImageListSS", IMAGE_CONFIG},
};

// Fonts and text alignment of the controls with a text. A family or size given as default in
// the window description is the style book's default for every control.
const char* const kDefaultFamily = "Arial";
// Pixel size a text gets when the window description leaves its size at the default.
constexpr int kDefaultSize = 12;
// Compared with QFont::weight(); 700 is the value of QFont::Bold in that scale.
constexpr int kBold = 700;
// The QFont::Black value in the same weight scale.
constexpr int kBlack = 900;
// Text centred both horizontally and vertically.
constexpr Qt::Alignment kCentred = Qt::AlignCenter;
// Text on the left, centred vertically.
constexpr Qt::Alignment kLeading = Qt::AlignLeft | Qt::AlignVCenter;
// The font test requires this value for every row whose control is neither a QLabel nor a
// QLineEdit. In this table those are the check boxes.
constexpr Qt::Alignment kNoAlignment = {};  // check boxes: not checked

// Expected font and alignment of one text-bearing control.
struct FontRow {
  // A QLabel, QLineEdit or QCheckBox. The font test fails on any of these kinds that has no row.
  const char* name;
  // Compared with QFont::family() as a plain string.
  const char* family;
  // Compared with QFont::pixelSize(), which returns -1 for a font sized in points. Every listed
  // font must therefore be set in pixels.
  int pixelSize;
  int weight;
  // Checked only for labels and line edits. The other rows must carry kNoAlignment.
  Qt::Alignment alignment;
};

// The "Display." heading appears twice: the first group is the demo mark and the timer titles, the
// second the large readouts.
const FontRow kFonts[] = {
    // Status bar.
    {"LabTx", "Arial", kDefaultSize, kBold, kCentred},
    {"LabRx", "Arial", kDefaultSize, kBold, kCentred},
    {"LabQ250Stat", "Arial", kDefaultSize, kBold, kCentred},
    {"StatusLabel", "Arial", 14, kBold, kCentred},
    {"LabNoLink", "Arial", 13, kBold, kCentred},
    // Display.
    {"LabDemo", kDefaultFamily, 13, kBold, kLeading},
    {"LabWorkTimerTitle", kDefaultFamily, 12, kBold, kCentred},
    {"LabSetWorkTimeTitle", kDefaultFamily, 12, kBold, kCentred},
    // Display.
    {"LabelTempSet", "Arial", 50, kBlack, kCentred},
    {"LabWorkTimer", kDefaultFamily, 45, kBlack, kCentred},
    {"LabSetWorkTime", kDefaultFamily, 45, kBlack, kCentred},
    // Title bars.
    {"LabelTab1", kDefaultFamily, 22, kBold, kCentred},
    {"Label1", kDefaultFamily, 22, kBold, kCentred},
    {"Label8", kDefaultFamily, 22, kBold, kCentred},
    {"Label2", kDefaultFamily, 22, kBold, kCentred},
    {"Label3", kDefaultFamily, 22, kBold, kCentred},
    // Main page.
    {"LabInfo1", kDefaultFamily, 16, kBold, kCentred},
    {"LabConType", kDefaultFamily, 26, kBold, kCentred},
    {"Label9", kDefaultFamily, 16, kBold, kCentred},
    {"LabConVersion", kDefaultFamily, 26, kBold, kCentred},
    {"LabReady", kDefaultFamily, 17, kBold, kCentred},
    {"LabPlan", kDefaultFamily, 13, kBold, kCentred},
    {"LabPlanCurve", kDefaultFamily, 13, kBold, Qt::AlignLeft | Qt::AlignVCenter},
    {"LabFirstStart", kDefaultFamily, 13, kBold, kCentred},
    {"Label7", kDefaultFamily, 13, kBold, Qt::AlignLeft | Qt::AlignTop},
    {"LabHeatingType", kDefaultFamily, 13, kBold, kLeading},
    {"LabAroma", kDefaultFamily, 13, kBold, kLeading},
    {"LabVent", kDefaultFamily, 13, kBold, kLeading},
    {"LabLight2", kDefaultFamily, 13, kBold, kLeading},
    {"LabLight1", kDefaultFamily, 13, kBold, kLeading},
    {"LabHeater", kDefaultFamily, 13, kBold, kLeading},
    // Editors.
    {"LabSetTemp", "Verdana", 80, kBlack, kCentred},
    {"LabSetTempMax", "Verdana", 28, kBold, kCentred},
    {"LabSetTempMin", "Verdana", 28, kBold, kCentred},
    {"LabSetTempNote", "Verdana", 13, kBold, kCentred},
    {"LabSetTime", "Verdana", 80, kBlack, kCentred},
    {"LabSetTimeMax", "Verdana", 24, kBold, kCentred},
    {"LabSetTimeMin", "Verdana", 24, kBold, kCentred},
    {"LabSetTimeNote", "Verdana", 13, kBold, kCentred},
    // Connection settings.
    {"Label5", kDefaultFamily, 16, kBold, kLeading},
    {"EditTCP_IPNum", "Verdana", 22, kBold, kCentred},
    {"Label6", kDefaultFamily, 16, kBold, kLeading},
    {"EditTCP_PortNum", "Verdana", 22, kBold, kCentred},
    {"CheckBoxIPConst", kDefaultFamily, 16, kBold, kNoAlignment},
    {"CheckBoxIPAuto", kDefaultFamily, 16, kBold, kNoAlignment},
    {"CheckBoxConnectAuto", kDefaultFamily, 16, kBold, kNoAlignment},
    {"LabSSSerwer", kDefaultFamily, 16, kBold, kCentred},
    {"LabSearchState", kDefaultFamily, 16, kBold, kLeading},
    {"LabRoundTrip", kDefaultFamily, 12, kBold, kLeading},
    {"LabRoundTripValue", kDefaultFamily, 12, kBold, Qt::AlignRight | Qt::AlignVCenter},
    {"LabFailures", kDefaultFamily, 12, kBold, kLeading},
    {"LabFailuresValue", kDefaultFamily, 12, kBold, Qt::AlignRight | Qt::AlignVCenter},
    {"LabLastReply", kDefaultFamily, 12, kBold, kLeading},
    {"LabLastReplyValue", kDefaultFamily, 12, kBold, Qt::AlignRight | Qt::AlignVCenter},
    {"Label10", kDefaultFamily, 22, kBold, Qt::AlignLeft | Qt::AlignTop},
};

// Fill and border of the rectangles. The lamps' gradient is checked on its own; the link-state
// bar's colour belongs to the live view.
constexpr QRgb kNone = 0x00000000;     // transparent: no border
// White with zero alpha, so it cannot collide with an opaque colour a row would list. The
// rectangle test skips the fill-colour comparison for rows holding this value, which is how
// RectConnStatus, coloured at run time, stays unchecked.
constexpr QRgb kRunTime = 0x00FFFFFF;  // not checked

// Expected fill and border of one TRectangle. The test fails on any TRectangle missing from
// kRects.
struct RectRow {
  const char* name;
  // The fill kind is always compared.
  TRectangle::FillKind fill;
  // Compared only when the fill is FillSolid and the value is not kRunTime. Gradient and empty
  // fills list kNone here.
  QRgb fillColor;
  // Always compared as an ARGB value. kNone requires a fully transparent stroke, and the test also
  // expects a stroke thickness of 1.0 on every rectangle.
  QRgb stroke;
};

const RectRow kRects[] = {
    {"RectBarTop", TRectangle::FillSolid, 0xFF000000, kNone},
    {"RectConnStatus", TRectangle::FillSolid, kRunTime, kNone},
    {"RectMainDisplay", TRectangle::FillSolid, 0xFF0F0F0F, kNone},
    {"Rectangle7LED", TRectangle::FillNone, kNone, kNone},
    {"RectTimer", TRectangle::FillNone, kNone, kNone},
    {"Rectangle1", TRectangle::FillSolid, 0xFF222222, kNone},
    {"Rectangle4", TRectangle::FillSolid, 0xFF222222, kNone},
    {"Rectangle8", TRectangle::FillSolid, 0xFF222222, kNone},
    {"Rectangle5", TRectangle::FillSolid, 0xFF222222, kNone},
    {"Rectangle6", TRectangle::FillSolid, 0xFF222222, kNone},
    {"Rectangle2", TRectangle::FillNone, kNone, 0xFF222222},
    {"Rectangle7", TRectangle::FillNone, kNone, 0xFF222222},
    {"RectFirstStart", TRectangle::FillNone, kNone, 0xFF222222},
    {"RectReady", TRectangle::FillNone, kNone, 0xFF222222},
    {"RectPlan", TRectangle::FillNone, kNone, 0xFF222222},
    {"RectBtSS", TRectangle::FillNone, kNone, kNone},
    {"LampAroma", TRectangle::FillGradient, kNone, 0xFF000000},
    {"LampVent", TRectangle::FillGradient, kNone, 0xFF000000},
    {"LampLight2", TRectangle::FillGradient, kNone, 0xFF000000},
    {"LampLight1", TRectangle::FillGradient, kNone, 0xFF000000},
    {"LampHeater", TRectangle::FillGradient, kNone, 0xFF000000},
    {"Rectangle3", TRectangle::FillNone, kNone, 0xFF222222},
    {"RectScrollSP", TRectangle::FillNone, kNone, 0xFF222222},
    {"Rectangle9", TRectangle::FillNone, kNone, 0xFF222222},
    {"Rectangle10", TRectangle::FillNone, kNone, 0xFF222222},
    {"RectPortPram", TRectangle::FillNone, kNone, 0xFF222222},
    {"RectParam", TRectangle::FillNone, kNone, 0xFF222222},
    {"Rectangle11", TRectangle::FillNone, kNone, 0xFF222222},
    {"RectLinkQuality", TRectangle::FillSolid, 0xFF000000, 0xFF222222},
};

// Shadows and glows: the control, the effect's name (empty: the effect of a button's look),
// colour, distance (at 45 degrees), softness and opacity.
struct EffectRow {
  // objectName of the carrier. The two look rows leave it null because they are matched by the
  // button's look instead.
  const char* control;
  // Compared with the effect's objectName. The look rows expect "", so a button's look effect must
  // stay unnamed.
  const char* effect;
  // The shadow colour passed to SetShadow.
  QRgb color;
  // Distance and softness go to SetShadow together with an angle of 45. What the test compares are
  // the resulting offset and blur radius, not these numbers themselves.
  qreal distance, softness, opacity;
};

// The effect every button with look BLButton1Style must carry.
constexpr EffectRow kFaceLook = {nullptr, "", 0xFF8B0000, 2, 0.4, 0.6};
// The effect every TPictureButton with any other look must carry.
constexpr EffectRow kIconLook = {nullptr, "", 0xFF696969, 3, 0.6, 0.8};

// Effects on controls other than picture buttons. Any widget that is neither listed here nor a
// TPictureButton must have no graphics effect.
const EffectRow kEffects[] = {
    {"LEDDisp1", "GlowEffect1", 0xFFDC143C, 0, 2, 0.6},
    {"LEDDisp2", "GlowEffect2", 0xFFDC143C, 0, 2, 0.6},
    {"LEDDisp3", "GlowEffect3", 0xFFDC143C, 0, 2, 0.6},
    {"Rectangle2", "ShadowEffect1", 0xFF000000, 3, 0.3, 0.6},
    {"Rectangle7", "ShadowEffect2", 0xFF000000, 3, 0.3, 0.6},
    {"RectReady", "ShadowEffectReady", 0xFF000000, 3, 0.3, 0.6},
    {"Label10", "ShadowEffect3", 0xFF87CEFA, 3, 0.5, 0.6},
};

// Pictures: the file shown and its own size.
struct PictureRow {
  // A TPicture found by objectName. The picture test fails on any TPicture missing from this
  // table.
  const char* name;
  // The resource path returned by source(), also loaded into a QSvgRenderer by the test.
  const char* source;
  // The SVG's defaultSize. It is used both to check the file and to work out the box the drawing
  // must stay inside.
  QSize size;
};

// Image1 shows how a row is used: 205 x 300 fitted into its 50 x 50 box gives 34 x 50 by integer
// scaling. The drawing is therefore expected at (8, 0), give or take one pixel.
const PictureRow kPictures[] = {
    {"ImgTimer", ":/images/clock.svg", {150, 150}},
    {"Image1", ":/images/br/00_heater.svg", {205, 300}},
    {"Image2", ":/images/br/07_temp.svg", {170, 299}},
    {"Image3", ":/images/ss/08_time.svg", {300, 300}},
    {"Image4", ":/images/ss/10_set.svg", {300, 300}},
    {"Image5", ":/images/ss/11_config.svg", {282, 300}},
    {"Image7", ":/images/logo.svg", {1350, 379}},
};

// Handler bindings: sender, signal, slot of the window.
struct BindingRow {
  // objectName of the sender, looked up with Control<QObject>.
  const char* sender;
  // A string made with SIGNAL(), so it carries the signal code that the string form of
  // QObject::disconnect needs.
  const char* signal;
  // A string made with SLOT(), naming a slot of the window.
  const char* slot;
};

// The five device buttons, all bound to the same click slot.
const char* const kDevices[] = {"BtAromaSS", "BtVentSS", "BtLight2SS", "BtLight1SS", "BtHeaterSS"};
// Buttons that get press and release feedback. The five navigation buttons are absent on purpose,
// and the dimming test checks that they stay at full opacity.
const char* const kPressFeedback[] = {
    "BtAromaSS",   "BtVentSS",       "BtLight2SS",   "BtLight1SS",     "BtHeaterSS",
    "BtSaunaMode", "BtSetTempUp",    "BtSetTempDn",  "BtSetTempWrite", "BtSetTimeUp",
    "BtSetTimeDn", "BtSetTimeWrite", "BtWiFiConnect"};

// Builds the complete list of expected bindings. The handler test removes each one and then
// requires that nothing else connects to the window on the checked signals, so every new connect
// in the window needs a row here.
std::vector<BindingRow> Bindings() {
  std::vector<BindingRow> rows;
  for (const char* d : kDevices)
    rows.push_back({d, SIGNAL(clicked()), SLOT(BtDeviceSSClick())});
  rows.push_back({"BtSaunaMode", SIGNAL(clicked()), SLOT(BtSaunaModeClick())});
  rows.push_back({"BtSelTabMain", SIGNAL(clicked()), SLOT(BtSelTabMainClick())});
  rows.push_back({"BtSelTabTemp", SIGNAL(clicked()), SLOT(BtSelTabTempClick())});
  // The digit panel, a TRectangle, emits clicked() as a button does and opens the temperature
  // editor through the same slot as its navigation button.
  rows.push_back({"Rectangle7LED", SIGNAL(clicked()), SLOT(BtSelTabTempClick())});
  rows.push_back({"BtSelTabTime", SIGNAL(clicked()), SLOT(BtSelTabTimeClick())});
  rows.push_back({"BtSelTabParam", SIGNAL(clicked()), SLOT(BtSelTabParamClick())});
  rows.push_back({"BtSelTabSettings", SIGNAL(clicked()), SLOT(BtSelTabSettingsClick())});
  // The first-start button shares the settings page's slot, as its tooltip says.
  rows.push_back({"BtFirstStart", SIGNAL(clicked()), SLOT(BtSelTabSettingsClick())});
  for (const char* b : {"BtSetTempUp", "BtSetTempDn", "BtSetTimeUp", "BtSetTimeDn"})
    rows.push_back({b, SIGNAL(clicked()), SLOT(BtTempSPUpDnClick())});
  for (const char* b : {"BtSetTempWrite", "BtSetTimeWrite"})
    rows.push_back({b, SIGNAL(clicked()), SLOT(BtSetTempWriteClick())});
  // valueChanged(int) is bound to a slot that takes no argument. The string form of connect allows
  // this because a slot may take fewer arguments than its signal.
  rows.push_back({"ScBarSetTemp", SIGNAL(valueChanged(int)), SLOT(ScBarSetTempChange())});
  rows.push_back({"ScBarSetTime", SIGNAL(valueChanged(int)), SLOT(ScBarSetTimeChange())});
  rows.push_back({"BtWiFiConnect", SIGNAL(clicked()), SLOT(BtWiFiConnectClick())});
  for (const char* c : {"CheckBoxIPConst", "CheckBoxIPAuto"})
    rows.push_back({c, SIGNAL(toggled(bool)), SLOT(CheckBoxIPConfigChange())});
  for (const char* b : kPressFeedback) {
    // Each feedback button gets both a pressed and a released binding, in that pair.
    rows.push_back({b, SIGNAL(pressed()), SLOT(BtMouseDown())});
    rows.push_back({b, SIGNAL(released()), SLOT(BtMouseUp())});
  }
  return rows;
}

// Gives the visible text of a label, any button (check boxes included, through QAbstractButton) or
// a line edit. Any other kind gives an empty QString, which is why rows for containers leave text
// as nullptr.
QString TextOf(const QWidget* w) {
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  return {};
}

// Number of pixels that are not fully transparent.
int InkOf(const QImage& image) {
  // Any non-zero alpha counts, so antialiased fringes add to the total. Callers therefore compare
  // against zero or against each other, never against an exact count.
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      ink += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
  return ink;
}

// Bounding box of the pixels with more than a faint alpha.
QRect InkBox(const QImage& image) {
  // A default QRect is null, and uniting a null rect with a pixel gives that pixel. The box thus
  // stays empty when no pixel passes the threshold, which callers check with isEmpty().
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 40) box |= QRect(x, y, 1, 1);
  return box;
}

// Sends a synthetic left-button mouse event straight to w. sendEvent is synchronous, so the widget
// has handled the event by the time this returns.
void SendMouse(QWidget* w, QEvent::Type type, QPoint at) {
  // On a press the left button is held. On a release no button is held any more, as in a real
  // release, which lets the button code count it as the end of a press.
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, held,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(w, &event);
}

// Draws w and its children into a fresh image. Without the transparent fill, untouched pixels
// would hold undefined data, and InkOf and InkBox depend on them having alpha 0.
QImage Render(QWidget* w) {
  QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  // Only DrawChildren is passed, without DrawWindowBackground, so the widget's window background
  // is not painted. Only what the widgets themselves draw appears.
  w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

// Each test gets a new window built from a new environment. The environment is declared before the
// window, because the window's initializer calls environment.Make() and members are built in
// declaration order.
class MainWindowTest : public ::testing::Test {
 protected:
  // Shows the window and runs the pending events once, so layout and polish have happened before
  // any geometry, font or pixel is read.
  void SetUp() override {
    // The description's looks are those of live readings: a window starts with its readings
    // dimmed until the first good reply, so this one shows them live.
    window.findChild<TLiveView*>()->ShowLive(true);
    window.show();
    QCoreApplication::processEvents();
  }

  // Finds a child of type T by objectName anywhere below the window. It returns null when the name
  // is missing or the object is not a T. Control<QObject> also reaches senders that are not
  // widgets.
  template <typename T = QWidget>
  T* Control(const char* name) {
    return window.findChild<T*>(QLatin1String(name));
  }

  // Must stay above window, since window's initializer reads it.
  TestWindowEnvironment environment;
  TMainWindow window{nullptr, environment.Make()};
};

// 884 is the sum of the bands: 48 for the status bar, 190 for the display, 598 for the pages and
// 48 for the navigation bar, which is why the pages start at 238 and the bottom bar at 836. Equal
// minimum and maximum sizes fix the window's size.
TEST_F(MainWindowTest, WindowIsFixedPhoneShapedAndStartsOnTheMainPage) {
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Tepo Sauna 1.0"));
  EXPECT_EQ(window.objectName(), QStringLiteral("MainWindow"));
  EXPECT_EQ(window.size(), QSize(420, 884));
  EXPECT_EQ(window.minimumSize(), QSize(420, 884));
  EXPECT_EQ(window.maximumSize(), QSize(420, 884));
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(window.windowIcon().isNull());
  EXPECT_EQ(window.TepoMode, TEPO_MODE_MAIN);
  EXPECT_EQ(Controls(window).TabControl->count(), 5);
  EXPECT_EQ(Controls(window).TabControl->currentWidget(), Controls(window).TabPanel);
}

// Checks each row against its control, then runs two reverse checks. The first catches properties
// set by name that no class declares; the second catches named controls missing from the table.
TEST_F(MainWindowTest, EveryNamedControlHasItsKindParentPlaceTextTagHintAndColour) {
  QSet<QString> listed;
  for (const ControlRow& row : kControls) {
    SCOPED_TRACE(row.name);
    listed.insert(QLatin1String(row.name));
    QWidget* w = Control(row.name);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->metaObject()->className(), row.kind);
    ASSERT_NE(w->parentWidget(), nullptr);
    EXPECT_EQ(w->parentWidget()->objectName(), QLatin1String(row.parent));
    EXPECT_EQ(w->geometry(), row.geometry);
    if (row.text) {
      // Texts in the table are UTF-8 because several carry Polish letters.
      EXPECT_EQ(TextOf(w), QString::fromUtf8(row.text));
    }
    // A control without a Tag property gives an invalid QVariant, whose toInt() is 0, matching
    // kNoTag.
    EXPECT_EQ(w->property("Tag").toInt(), row.tag);
    EXPECT_EQ(w->toolTip(), QString::fromUtf8(row.hint));
    if (row.fontColor) {
      EXPECT_EQ(FontColor(w).rgba(), row.fontColor);
    }
  }
  // No named control beyond the table, and no property that a control does not have (the
  // description sets the custom widgets' properties by name: a misspelt one would end up as a
  // dynamic property instead).
  const QSet<QByteArray> dynamic = {"Tag", "FontColor", "TepoBaseStyle"};
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    for (const QByteArray& name : w->dynamicPropertyNames()) {
      // Names starting with _q_ are Qt's own dynamic properties and are skipped.
      if (name.startsWith("_q_")) continue;
      EXPECT_TRUE(dynamic.contains(name))
          << w->objectName().toStdString() << " has unknown property " << name.toStdString();
    }
  }
  // Unnamed widgets and Qt's internal qt_ children are skipped. Every other named widget must be a
  // row of kControls.
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    const QString name = w->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
    EXPECT_TRUE(listed.contains(name)) << "unlisted control " << name.toStdString();
  }
}

TEST_F(MainWindowTest, PictureButtonsShowTheirLookListAndPicture) {
  for (const ButtonRow& row : kButtons) {
    SCOPED_TRACE(row.name);
    auto* bt = Control<TPictureButton>(row.name);
    ASSERT_NE(bt, nullptr);
    EXPECT_EQ(bt->look(), QLatin1String(row.look));
    EXPECT_EQ(bt->imageList(), QLatin1String(row.imageList));
    EXPECT_EQ(bt->imageIndex(), row.imageIndex);
    // Every picture button starts at full opacity, before any press.
    EXPECT_DOUBLE_EQ(bt->opacity(), 1.0);
  }
  // The live view swaps a device between the off and on pictures and keeps its index.
  Controls(window).BtAromaSS->SetImages(&TImageList::KR());
  EXPECT_EQ(Controls(window).BtAromaSS->imageList(), QStringLiteral("ImageListKR"));
  EXPECT_EQ(Controls(window).BtAromaSS->imageIndex(), IMAGE_AROMA);
}

// Checks each row's font and alignment, then requires a row for every label, line edit and check
// box. Push buttons are not covered, since they are neither QLabel, QLineEdit nor QCheckBox.
TEST_F(MainWindowTest, TextsHaveTheirFontAndAlignment) {
  QSet<QString> listed;
  for (const FontRow& row : kFonts) {
    SCOPED_TRACE(row.name);
    listed.insert(QLatin1String(row.name));
    QWidget* w = Control(row.name);
    ASSERT_NE(w, nullptr);
    const QFont font = w->font();
    EXPECT_EQ(font.family(), QLatin1String(row.family));
    EXPECT_EQ(font.pixelSize(), row.pixelSize);
    EXPECT_EQ(font.weight(), row.weight);
    if (auto* label = qobject_cast<QLabel*>(w)) {
      EXPECT_EQ(label->alignment(), row.alignment);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      EXPECT_EQ(edit->alignment(), row.alignment);
    } else {
      // Only check boxes reach this branch in this table, and their rows must say kNoAlignment.
      EXPECT_EQ(row.alignment, kNoAlignment);
    }
  }
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w) ||
        qobject_cast<const QCheckBox*>(w)) {
      EXPECT_TRUE(listed.contains(w->objectName()))
          << "no font listed for " << w->objectName().toStdString();
    }
  }
}

// Checks each rectangle's fill kind, its colour where one is fixed, and its border, then requires
// every TRectangle in the window to have a row.
TEST_F(MainWindowTest, RectanglesHaveTheirFillAndBorder) {
  QSet<QString> listed;
  for (const RectRow& row : kRects) {
    SCOPED_TRACE(row.name);
    listed.insert(QLatin1String(row.name));
    auto* r = Control<TRectangle>(row.name);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->fillKind(), row.fill);
    // Gradient and empty fills have no single colour to compare, and kRunTime marks a colour set
    // at run time.
    if (row.fill == TRectangle::FillSolid && row.fillColor != kRunTime) {
      EXPECT_EQ(r->fillColor().rgba(), row.fillColor);
    }
    EXPECT_EQ(r->strokeColor().rgba(), row.stroke);
    // The thickness is checked on transparent borders too, so every rectangle must keep a 1.0
    // stroke.
    EXPECT_DOUBLE_EQ(r->strokeThickness(), 1.0);
  }
  for (const TRectangle* r : window.findChildren<TRectangle*>())
    EXPECT_TRUE(listed.contains(r->objectName())) << "unlisted " << r->objectName().toStdString();
}

// Each expected effect is built by calling SetShadow with the described settings. The test
// therefore holds however SetShadow turns distance and softness into an offset and a blur radius;
// the window's effects only need to agree with it.
TEST_F(MainWindowTest, ShadowsAndGlowsSitOnTheirControlsWithTheirSettings) {
  // Each effect against one made from the described colour, distance, softness and opacity.
  const auto expectEffect = [](const QWidget* w, const EffectRow& row) {
    auto* effect = qobject_cast<TShadowEffect*>(w->graphicsEffect());
    // ASSERT in the lambda returns only from the lambda, so the calling loop goes on to the next
    // control.
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->objectName(), QLatin1String(row.effect));
    TShadowEffect expected;
    expected.SetShadow(QColor::fromRgba(row.color), row.distance, 45, row.softness, row.opacity);
    EXPECT_EQ(effect->color(), expected.color());
    // At 45 degrees the offset comes from trigonometry, so x and y are compared within 1e-9 rather
    // than exactly.
    EXPECT_NEAR(effect->offset().x(), expected.offset().x(), 1e-9);
    EXPECT_NEAR(effect->offset().y(), expected.offset().y(), 1e-9);
    EXPECT_DOUBLE_EQ(effect->blurRadius(), expected.blurRadius());
  };
  // Every widget found to carry an effect. After both loops, any widget outside this set must have
  // no graphics effect.
  QSet<const QWidget*> carriers;
  for (const EffectRow& row : kEffects) {
    SCOPED_TRACE(row.control);
    QWidget* w = Control(row.control);
    ASSERT_NE(w, nullptr);
    carriers.insert(w);
    expectEffect(w, row);
  }
  // The buttons' looks: BtWiFiConnect's face shadow stands for its own ShadowEffect4 too.
  for (const TPictureButton* bt : window.findChildren<TPictureButton*>()) {
    SCOPED_TRACE(bt->objectName().toStdString());
    carriers.insert(bt);
    // BtWiFiConnect has look BLButton1Style, so kFaceLook is what its effect is compared with.
    expectEffect(bt, bt->look() == QLatin1String("BLButton1Style") ? kFaceLook : kIconLook);
  }
  // Reverse check: no widget may carry an effect that no row accounts for.
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (!carriers.contains(w)) {
      EXPECT_EQ(w->graphicsEffect(), nullptr) << w->objectName().toStdString();
    }
  }
}

// Each picture must show its listed file, and the file must have its listed default size. The
// drawing must also fall inside the proportion-keeping fitted box, centred in the control, with
// one pixel of slack.
TEST_F(MainWindowTest, PicturesShowTheirFileInItsProportions) {
  QSet<QString> listed;
  for (const PictureRow& row : kPictures) {
    SCOPED_TRACE(row.name);
    listed.insert(QLatin1String(row.name));
    auto* picture = Control<TPicture>(row.name);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->source(), QLatin1String(row.source));
    EXPECT_EQ(QSvgRenderer(picture->source()).defaultSize(), row.size);
    // Drawn fitted into its box with the proportions kept, centred.
    const QSize fitted = row.size.scaled(picture->size(), Qt::KeepAspectRatio);
    const QRect drawn(
        QPoint((picture->width() - fitted.width()) / 2, (picture->height() - fitted.height()) / 2),
        fitted);
    const QRect ink = InkBox(Render(picture));
    EXPECT_FALSE(ink.isEmpty());
    // The one-pixel slack on every side lets antialiasing spill past the exact fitted rectangle.
    EXPECT_TRUE(drawn.adjusted(-1, -1, 1, 1).contains(ink))
        << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
  }
  // Every TPicture in the window must be in the table.
  for (const TPicture* p : window.findChildren<TPicture*>())
    EXPECT_TRUE(listed.contains(p->objectName())) << "unlisted " << p->objectName().toStdString();

  // The work-time pie is drawn in one colour, partly transparent, starting from angle 0.
  TPie* pie = Controls(window).PieWorkTimer;
  EXPECT_EQ(pie->fillColor().rgba(), 0xFF4876FFu);
  EXPECT_EQ(pie->strokeColor().rgba(), 0xFF4876FFu);
  EXPECT_DOUBLE_EQ(pie->opacity(), 0.7);
  EXPECT_DOUBLE_EQ(pie->startAngle(), 0);
}

// Reads the check box's indicator square from the style, then samples four points inside it, given
// in the indicator's 16 x 16 units. The checks only make sense if the style gives an 18 x 18
// indicator, which the size assertion guards.
TEST_F(MainWindowTest, ACheckedBoxShowsATickInItsSquare) {
  // In the indicator's 16 x 16 units: the tick runs from the left down to (6.5, 11.5) and up to
  // the upper right; the corners above its left arm and below its right arm stay dark.
  QCheckBox* box = Controls(window).CheckBoxConnectAuto;
  QStyleOptionButton option;
  option.initFrom(box);
  const QRect square = box->style()
                           ->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)
                           .adjusted(1, 1, -1, -1);  // inside the border
  ASSERT_EQ(square.size(), QSize(16, 16));
  // Fractional unit coordinates are floored, so (6.5, 11.5) reads the pixel at offset (6, 11) in
  // the square.
  const auto at = [&](const QImage& image, qreal u, qreal v) {
    return image.pixelColor(square.x() + qFloor(u), square.y() + qFloor(v));
  };
  // A tick pixel has blue above 150 and red below 120.
  const auto isTick = [](const QColor& c) { return c.blue() > 150 && c.red() < 120; };
  // A dark pixel has blue below 60, whatever its red or green.
  const auto isDark = [](const QColor& c) { return c.blue() < 60; };
  // Checked, both points on the tick line must be tick-coloured and the two corners beside it
  // dark.
  box->setChecked(true);
  const QImage checked = Render(box);
  EXPECT_TRUE(isTick(at(checked, 6.5, 11.5)));
  EXPECT_TRUE(isTick(at(checked, 11.5, 5.5)));
  EXPECT_TRUE(isDark(at(checked, 4.5, 4.5)));
  EXPECT_TRUE(isDark(at(checked, 11.5, 11.5)));
  // Unchecked, the same tick points must be dark. This shows the checked colour came from the tick
  // and not from the square's background.
  box->setChecked(false);
  const QImage unchecked = Render(box);
  EXPECT_TRUE(isDark(at(unchecked, 6.5, 11.5)));
  EXPECT_TRUE(isDark(at(unchecked, 11.5, 5.5)));
}

// The state before any controller reply: empty digits, an empty pie, lamps with their gradient,
// and both editor bars at their designed ranges and values.
TEST_F(MainWindowTest, DisplayEditorsAndLampsStartWithTheirDesignedState) {
  // No controller has answered yet: the digits are unlit and the pie empty.
  EXPECT_EQ(Controls(window).LEDDisp1->imageList(), QStringLiteral("ImageList7Seg"));
  EXPECT_EQ(Controls(window).LEDDisp1->imageIndex(), SEG7_EMPTY);
  EXPECT_EQ(Controls(window).LEDDisp2->imageIndex(), SEG7_EMPTY);
  EXPECT_EQ(Controls(window).LEDDisp3->imageIndex(), SEG7_EMPTY);
  EXPECT_DOUBLE_EQ(Controls(window).PieWorkTimer->endAngle(), 0);
  // A rotation of 270 makes the pie start at 12 o'clock, as the pie test shows.
  EXPECT_DOUBLE_EQ(Controls(window).PieWorkTimer->rotation(), 270);
  EXPECT_EQ(Controls(window).RectMainDisplay->fillColor(), QColor(0x0F, 0x0F, 0x0F));
  for (TRectangle* lamp :
       {Controls(window).LampAroma, Controls(window).LampVent, Controls(window).LampLight2,
        Controls(window).LampLight1, Controls(window).LampHeater}) {
    SCOPED_TRACE(lamp->objectName().toStdString());
    EXPECT_EQ(lamp->fillKind(), TRectangle::FillGradient);
    const QGradient* g = lamp->fillGradient().gradient();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->type(), QGradient::LinearGradient);
    const auto* linear = static_cast<const QLinearGradient*>(g);
    EXPECT_EQ(linear->start().x(), linear->finalStop().x());  // top to bottom
    EXPECT_LT(linear->start().y(), linear->finalStop().y());
    // Three stops at these exact positions and colours. QGradientStops equality compares both
    // position and colour of each stop, in order.
    const QGradientStops stops = {{0, QColor::fromRgba(0xFFE61C1C)},
                                  {0.4627, QColor::fromRgba(0xFFF5A6A6)},
                                  {1, QColor::fromRgba(0xFFDC1111)}};
    EXPECT_EQ(g->stops(), stops);
  }
  // Expected range and starting value of each editor's scroll bar.
  struct {
    QScrollBar* bar;
    int min, max, value;
  } bars[] = {{Controls(window).ScBarSetTemp, 40, 110, 50},
              {Controls(window).ScBarSetTime, 3, 24, 12}};
  for (const auto& b : bars) {
    SCOPED_TRACE(b.bar->objectName().toStdString());
    EXPECT_EQ(b.bar->orientation(), Qt::Vertical);
    EXPECT_TRUE(b.bar->invertedAppearance());  // minimum at the bottom
    EXPECT_EQ(b.bar->minimum(), b.min);
    EXPECT_EQ(b.bar->maximum(), b.max);
    EXPECT_EQ(b.bar->value(), b.value);
    // With a single step of 0, the bar's own single-step actions leave its value unchanged.
    EXPECT_EQ(b.bar->singleStep(), 0);
  }
}

// Removes each listed binding, then asks each child, signal by signal, whether any binding to the
// window is left.
TEST_F(MainWindowTest, HandlersAreBoundExactlyAsListed) {
  // Each listed binding exists once; after taking them all away, no other binding to the window
  // is left on the signals that carry handlers (the navigation buttons have no press feedback, the
  // automatic-connect box no handler at all).
  for (const BindingRow& b : Bindings()) {
    SCOPED_TRACE(std::string(b.sender) + " " + b.signal + " -> " + b.slot);
    QObject* sender = Control<QObject>(b.sender);
    ASSERT_NE(sender, nullptr);
    // Returns true only if such a connection existed, so a missing binding fails here.
    EXPECT_TRUE(QObject::disconnect(sender, b.signal, &window, b.slot));
    // The same call again must find nothing for this sender, signal, receiver and slot.
    EXPECT_FALSE(QObject::disconnect(sender, b.signal, &window, b.slot));
  }
  for (QObject* o : window.findChildren<QObject*>()) {
    SCOPED_TRACE(o->objectName().toStdString());
    const QMetaObject* mo = o->metaObject();
    // Only these six signals are checked. A binding on any other signal would go unnoticed here.
    for (const char* signal : {"clicked()", "pressed()", "released()", "toggled(bool)",
                               "stateChanged(int)", "valueChanged(int)"}) {
      const int index = mo->indexOfSignal(signal);
      // Objects without this signal are skipped; indexOfSignal returns -1 for them.
      if (index < 0) continue;
      // An invalid QMetaMethod as the slot means any slot of the window. A true result would mean
      // a connection left over after all listed ones were removed.
      EXPECT_FALSE(QObject::disconnect(o, mo->method(index), &window, QMetaMethod())) << signal;
    }
  }
}

// The order starts away from the main page and ends on it. This way each click really changes the
// page, and the digit check below starts from the main page.
TEST_F(MainWindowTest, NavigationButtonsAndTheDigitsOpenPages) {
  struct {
    TPictureButton* button;
    QWidget* page;
    TTepoMode mode;
  } nav[] = {
      {Controls(window).BtSelTabSettings, Controls(window).TabConfig, TEPO_MODE_SETTINGS},
      {Controls(window).BtSelTabTemp, Controls(window).TabSetTemp, TEPO_MODE_SET_TEMP},
      {Controls(window).BtSelTabTime, Controls(window).TabSetTime, TEPO_MODE_SET_TIME},
      {Controls(window).BtSelTabParam, Controls(window).TabSetSauna, TEPO_MODE_SET_PARAM},
      {Controls(window).BtSelTabMain, Controls(window).TabPanel, TEPO_MODE_MAIN},
  };
  for (const auto& n : nav) {
    SCOPED_TRACE(n.button->objectName().toStdString());
    n.button->click();
    EXPECT_EQ(Controls(window).TabControl->currentWidget(), n.page);
    EXPECT_EQ(window.TepoMode, n.mode);
  }

  // A press on the digits released outside them does nothing; a click opens the editor.
  TRectangle* digits = Controls(window).Rectangle7LED;
  // Press inside the 180 x 80 digit panel, release at (20, 200), below it: not a click, so the
  // page stays.
  SendMouse(digits, QEvent::MouseButtonPress, {20, 20});
  SendMouse(digits, QEvent::MouseButtonRelease, {20, 200});
  EXPECT_EQ(Controls(window).TabControl->currentWidget(), Controls(window).TabPanel);
  // Press and release both inside the panel make a click, which goes to BtSelTabTempClick.
  SendMouse(digits, QEvent::MouseButtonPress, {20, 20});
  SendMouse(digits, QEvent::MouseButtonRelease, {21, 21});
  EXPECT_EQ(Controls(window).TabControl->currentWidget(), Controls(window).TabSetTemp);
  EXPECT_EQ(window.TepoMode, TEPO_MODE_SET_TEMP);
}

// Each feedback button must drop to 0.5 opacity while pressed and return to 1.0 on release.
// Navigation buttons, which have no feedback binding, must stay at 1.0.
TEST_F(MainWindowTest, PressedButtonsDimToHalfOpacityExceptTheNavigationBar) {
  for (const char* name : kPressFeedback) {
    SCOPED_TRACE(name);
    auto* bt = Control<TPictureButton>(name);
    ASSERT_NE(bt, nullptr);
    // (40, 40) lies inside every listed button, the smallest of which is 160 x 90.
    SendMouse(bt, QEvent::MouseButtonPress, {40, 40});
    EXPECT_DOUBLE_EQ(bt->opacity(), 0.5);
    SendMouse(bt, QEvent::MouseButtonRelease, {40, 40});
    EXPECT_DOUBLE_EQ(bt->opacity(), 1.0);
  }
  for (TPictureButton* bt :
       {Controls(window).BtSelTabMain, Controls(window).BtSelTabTemp, Controls(window).BtSelTabTime,
        Controls(window).BtSelTabParam, Controls(window).BtSelTabSettings}) {
    SCOPED_TRACE(bt->objectName().toStdString());
    SendMouse(bt, QEvent::MouseButtonPress, {10, 10});
    EXPECT_DOUBLE_EQ(bt->opacity(), 1.0);
    // The release ends the press cleanly. It also clicks the button, which only changes the
    // current page.
    SendMouse(bt, QEvent::MouseButtonRelease, {10, 10});
  }
}

// Five 48-wide buttons take 240 pixels, and the rest is shared by six gaps: one before, four
// between, one after. For 420 that gives 180 / 6 = 30, matching the bar's x positions 30, 108,
// 186, 264, 342.
TEST_F(MainWindowTest, NavigationGapsShareTheFreeWidthOfTheBar) {
  struct {
    qreal width;
    int gap;
  } cases[] = {{420, 30}, {420.5, 30}, {421.5, 30}, {426, 31}, {240, 0}, {230, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(TMainWindow::NavigationGap(c.width), c.gap) << c.width;
}

// The cases agree with a box min(90, width) wide and min(90, height - 10) high, never below 0,
// centred in the button. For 270 x 90 that is 90 x 80 at ((270 - 90) / 2, (90 - 80) / 2) = (90,
// 5).
TEST(PictureButtonTest, PictureBoxIsAtMost90SquareWith5FreeAboveAndBelow) {
  struct {
    QSize button;
    QRect box;
  } cases[] = {
      {{270, 90}, {90, 5, 90, 80}},    // editor buttons
      {{48, 48}, {0, 5, 48, 38}},      // navigation buttons
      {{200, 200}, {55, 55, 90, 90}},  // room to spare: 90 x 90
      {{60, 8}, {0, 4, 60, 0}},        // lower than 10: no height
      {{0, 0}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.button.width() << "x" << c.button.height());
    EXPECT_EQ(TPictureButton::PictureBox(c.button), c.box);
  }
  // The BLButton1Style look uses its own 60 x 60 box at (96, 14) on a 270 x 90 button, not the one
  // given by PictureBox.
  TPictureButton button;
  button.resize(270, 90);
  button.setLook(QStringLiteral("BLButton1Style"));
  EXPECT_EQ(button.LookPictureBox(), QRect(96, 14, 60, 60));
}

// Draws a white square with a crimson TShadowEffect at no offset, then compares PictureShadow's
// image with what shows around the square, pixel by pixel.
TEST(PictureShadowTest, IsTheShadowAnEffectDrawsWithTheSameSettings) {
  // A white square with a crimson shadow effect at no offset, drawn in a parent: beyond the
  // square only its shadow shows, and there the picture's shadow must match it.
  QPixmap square(20, 20);
  square.fill(Qt::white);
  const QColor crimson(0xDC, 0x14, 0x3C);
  // Starting below zero, the assertion after the call shows that PictureShadow wrote a positive
  // margin.
  qreal margin = -1;
  const QImage shadow = PictureShadow(square, crimson, 0.6, 0.4, &margin);
  ASSERT_GT(margin, 0);
  // The shadow image grows by the rounded margin on every side. A margin of 5, say, turns 20 x 20
  // into 30 x 30.
  EXPECT_EQ(shadow.size(), square.size() + QSize(2, 2) * qRound(margin));

  // The effect draws into the parent, so the parent is what gets rendered.
  QWidget parent;
  parent.resize(100, 100);
  QLabel label(&parent);
  label.setPixmap(square);
  label.setGeometry(40, 40, 20, 20);
  auto* effect = new TShadowEffect;
  effect->SetShadow(crimson, 0, 45, 0.6, 0.4);
  label.setGraphicsEffect(effect);
  const QImage drawn = Render(&parent);

  int maxAlpha = 0;
  int compared = 0;
  for (int y = 0; y < shadow.height(); ++y) {
    for (int x = 0; x < shadow.width(); ++x) {
      // Shadow pixel (x, y) maps into the parent by the label's (40, 40) position less the margin.
      // With a margin of 5, shadow pixel (0, 0) lands at (35, 35).
      const QPoint inParent = QPoint(x, y) + QPoint(40, 40) - QPoint(1, 1) * qRound(margin);
      const QRgb mine = shadow.pixel(x, y);
      maxAlpha = qMax(maxAlpha, qAlpha(mine));
      // Inside the square the white label covers the shadow, so only the surrounding pixels are
      // compared.
      if (QRect(40, 40, 20, 20).contains(inParent)) continue;
      const QRgb theirs = drawn.pixel(inParent);
      ++compared;
      // Alpha and red must each agree within 2, which allows for rounding in the two blur paths.
      ASSERT_NEAR(qAlpha(mine), qAlpha(theirs), 2) << x << "," << y;
      ASSERT_NEAR(qRed(mine), qRed(theirs), 2) << x << "," << y;
    }
  }
  EXPECT_GT(compared, 0);
  // At most the given opacity, and soft: it fades out over several pixels past the square.
  EXPECT_LE(maxAlpha, qRound(0.4 * 255) + 1);
  EXPECT_GT(maxAlpha, qRound(0.4 * 255) / 2);
  const int m = qRound(margin);
  // In the shadow image the square covers columns m to m + 19. Column m + 20 is the first one past
  // its right edge, and m + 22 lies two pixels further out, on the middle row.
  const int near = qAlpha(shadow.pixel(m + 20, m + 10));
  const int far = qAlpha(shadow.pixel(m + 22, m + 10));
  // The shadow must be fainter further out, yet still present, so it fades over several pixels.
  EXPECT_GT(near, far);
  EXPECT_GT(far, 0);
}

// Renders a BLButton1Style button in a parent and builds the expected picture by hand. The
// hand-made image layers the face, then the picture's shadow, then the picture at 0.7 opacity.
// Only the RGB channels inside the picture area and its shadow's reach are compared.
TEST(PictureShadowTest, TheFaceLookDrawsThePictureOverItsCrimsonShadow) {
  // The face, then the picture's shadow (crimson, distance 3 at 45 degrees, softness 0.6,
  // opacity 0.4), then the picture at opacity 0.7, centred in the 60 x 60 box at (96, 14).
  QWidget parent;  // the button's own shadow effect draws it into its parent
  parent.resize(170, 100);
  TPictureButton button(&parent);
  button.setGeometry(0, 0, 160, 90);
  button.setLook(QStringLiteral("BLButton1Style"));
  button.SetImages(&TImageList::BR());
  button.setImageIndex(IMAGE_AROMA);
  const QImage drawn = Render(&parent);

  // The picture is taken at the 60 x 60 box size, as the look's box gives it.
  const QPixmap picture = TImageList::BR().Pixmap(IMAGE_AROMA, {60, 60});
  qreal margin = 0;
  const QImage shadow = PictureShadow(picture, QColor(0xDC, 0x14, 0x3C), 0.6, 0.4, &margin);
  // Centres the picture in the (96, 14) box, which also covers a picture narrower or shorter than
  // 60.
  const QPointF at(96 + (60 - picture.width()) / 2.0, 14 + (60 - picture.height()) / 2.0);
  // A distance of 3 at 45 degrees moves the shadow by 3 / sqrt(2), about 2.12, on each axis.
  const qreal offset = 3 * M_SQRT1_2;
  QImage expected(button.size(), QImage::Format_ARGB32_Premultiplied);
  expected.fill(Qt::transparent);
  {
    QPainter p(&expected);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The face comes from the first picture of the Bt list, stretched to the button's size.
    p.drawPixmap(expected.rect(), TImageList::Bt().Pixmap(0, button.size()));
    // The shadow image starts one margin before the picture, so the margin is subtracted, and the
    // 45-degree offset is added.
    p.drawImage(at + QPointF(offset - margin, offset - margin), shadow);
    p.setOpacity(0.7);
    p.drawPixmap(at, picture);
  }
  // Inside the picture box and the reach of its shadow, where the face is opaque.
  int differing = 0;
  // The region spans x 90 to 151 and y 10 to 84, covering the box from (96, 14) plus the shadow's
  // reach. The face is opaque there, so the alpha channel need not be compared.
  for (int y = 10; y < 85; ++y)
    for (int x = 90; x < 152; ++x)
      for (int shift : {16, 8, 0})
        differing += qAbs(int((drawn.pixel(x, y) >> shift) & 0xFF) -
                          int((expected.pixel(x, y) >> shift) & 0xFF)) > 2;
  EXPECT_EQ(differing, 0);
}

// Renders a 58 x 80 glyph at the empty index, at 8, and at the indexes just past each end of the
// list. Only the empty index and the real glyphs may leave ink.
TEST(GlyphTest, ShowsTheUnlitGlyphAt10AndNothingPastTheList) {
  TGlyph glyph;
  glyph.resize(58, 80);
  glyph.SetImages(&TImageList::Seg7());
  glyph.setImageIndex(SEG7_EMPTY);
  const int unlit = InkOf(Render(&glyph));
  glyph.setImageIndex(8);
  const QImage eight = Render(&glyph);
  glyph.setImageIndex(SEG7_COUNT);
  const int past = InkOf(Render(&glyph));
  glyph.setImageIndex(-1);
  const int before = InkOf(Render(&glyph));

  EXPECT_GT(unlit, 0);  // the dark segments are drawn
  // SEG7_COUNT is one past the last index, so nothing may be drawn there.
  EXPECT_EQ(past, 0);
  EXPECT_EQ(before, 0);
  // A lit segment is bright red, an unlit one dark.
  const QColor litMiddle = eight.pixelColor(29, 40);
  EXPECT_GT(litMiddle.red(), 200);
  glyph.setImageIndex(SEG7_EMPTY);
  EXPECT_LT(Render(&glyph).pixelColor(29, 40).red(), 80);
}

// A 60 x 60 pie turned by 270 and starting at 0 must fill the quadrants clockwise from 12 o'clock.
// The end angle controls how many quadrants are filled.
TEST(PieTest, TurnedBy270ItStartsAt12OClockAndGrowsClockwise) {
  TPie pie;
  pie.resize(60, 60);
  pie.setRotation(270);
  pie.setStartAngle(0);
  pie.setFillColor(Qt::blue);
  pie.setStrokeColor(Qt::blue);
  // Renders anew on every call, so each sample reflects the end angle set just before it.
  auto filled = [&](int x, int y) { return qAlpha(Render(&pie).pixel(x, y)) > 0; };
  struct {
    qreal end;
    bool topRight, bottomRight, bottomLeft, topLeft;
  } cases[] = {
      {0, false, false, false, false}, {90, true, false, false, false},
      {180, true, true, false, false}, {270, true, true, true, false},
      {720, true, true, true, true},  // no limit at a full turn
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end);
    pie.setEndAngle(c.end);
    // The sample points (42, 18), (42, 42), (18, 42) and (18, 18) lie in the middle of each
    // quadrant, away from the edges where antialiasing would blur the result.
    EXPECT_EQ(filled(42, 18), c.topRight);
    EXPECT_EQ(filled(42, 42), c.bottomRight);
    EXPECT_EQ(filled(18, 42), c.bottomLeft);
    EXPECT_EQ(filled(18, 18), c.topLeft);
  }
}

// For each list: its name, lookup by name, count, and each picture's own size. Icon pictures must
// also leave their outermost pixels empty, and indexes out of range must give null pixmaps.
TEST(ImageListTest, ListsHoldTheirPicturesInTheirSizes) {
  struct {
    const TImageList* list;
    const char* name;
    int count;
    QSize size;  // empty: an icon, 300 high (299 where short is its index), minWidth to 378 wide
    int minWidth;
    int short299;
  } lists[] = {
      {&TImageList::SS(), "ImageListSS", 15, {}, 184, -1},
      {&TImageList::BR(), "ImageListBR", 15, {}, 170, IMAGE_TEMP},
      {&TImageList::KR(), "ImageListKR", 15, {}, 170, IMAGE_TEMP},
      {&TImageList::Seg7(), "ImageList7Seg", 11, {58, 80}, 0, -1},
      {&TImageList::Bt(), "ImageListBt", 3, {160, 90}, 0, -1},
  };
  for (const auto& l : lists) {
    SCOPED_TRACE(l.name);
    EXPECT_EQ(l.list->Name(), QLatin1String(l.name));
    EXPECT_EQ(TImageList::ByName(QLatin1String(l.name)), l.list);
    ASSERT_EQ(l.list->Count(), l.count);
    for (int i = 0; i < l.count; ++i) {
      SCOPED_TRACE(i);
      const QSize size = l.list->SourceSize(i);
      if (l.size.isEmpty()) {
        // An index of -1 matches no picture, so a list with short299 = -1 expects every picture
        // 300 high.
        EXPECT_EQ(size.height(), i == l.short299 ? 299 : 300);
        EXPECT_GE(size.width(), l.minWidth);
        EXPECT_LE(size.width(), 378);
        // Nothing is cut off by the picture's canvas: no ink on its outermost pixels.
        const QPixmap whole = l.list->Pixmap(i, size);
        const QImage image = whole.toImage();
        const QRect ink = InkBox(image);
        // Ink on the first or last row or column would mean the drawing runs off its canvas.
        EXPECT_TRUE(image.rect().adjusted(1, 1, -1, -1).contains(ink))
            << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
      } else {
        EXPECT_EQ(size, l.size);
      }
      // Every index within the count must give a picture at 48 x 48.
      EXPECT_FALSE(l.list->Pixmap(i, {48, 48}).isNull());
    }
    // One past the end and -1 must both give null pixmaps rather than some other picture.
    EXPECT_TRUE(l.list->Pixmap(l.count, {48, 48}).isNull());
    EXPECT_TRUE(l.list->Pixmap(-1, {48, 48}).isNull());
  }
  // An unknown list name gives null rather than a default list.
  EXPECT_EQ(TImageList::ByName(QStringLiteral("ImageListXX")), nullptr);
  // Pictures of their own: the clock, the wide logo and the application icon.
  for (const char* file : {":/images/clock.svg", ":/images/logo.svg", ":/images/TepoSauna.svg"}) {
    // Each stand-alone file must load as valid SVG. The clock and logo must also keep the sizes
    // kPictures relies on.
    QSvgRenderer renderer{QString::fromLatin1(file)};
    EXPECT_TRUE(renderer.isValid()) << file;
  }
  EXPECT_EQ(QSvgRenderer(QStringLiteral(":/images/clock.svg")).defaultSize(), QSize(150, 150));
  EXPECT_EQ(QSvgRenderer(QStringLiteral(":/images/logo.svg")).defaultSize(), QSize(1350, 379));
}

// Shows each of the five pages in turn and saves a grab of the whole window. Page 0 is also saved
// as window.png, for a look by eye.
TEST_F(MainWindowTest, ScreenshotsOfTheWindowAndItsPagesGoToTheBuildDirectory) {
  // The directory comes from the build as the TEPO_SCREENSHOT_DIR macro and is created if missing.
  const QString dir = QStringLiteral(TEPO_SCREENSHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(dir));
  const char* const pages[] = {"0_TabPanel", "1_TabSetTemp", "2_TabSetTime", "3_TabSetSauna",
                               "4_TabConfig"};
  for (int i = 0; i < 5; ++i) {
    Controls(window).TabControl->setCurrentIndex(i);
    // Lets the page switch repaint before the grab.
    QCoreApplication::processEvents();
    const QImage shot = window.grab().toImage();
    // grab() works in device pixels, so on a display scaled by two the shot is 840 x 1768.
    EXPECT_EQ(shot.size(), QSize(420, 884) * shot.devicePixelRatio());
    // The file names carry each page's index and name, for example page_2_TabSetTime.png.
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/page_%1.png").arg(QLatin1String(pages[i]))));
    if (i == 0) {
      EXPECT_TRUE(shot.save(dir + QStringLiteral("/window.png")));
    }
  }
}

}  // namespace
