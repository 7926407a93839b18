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
#include <QScrollBar>
#include <QSvgRenderer>

#include "TestWindow.h"
#include "UTepoSauna.h"

namespace {

constexpr int kNoTag = 0;  // an unset Tag reads as 0, as in the handlers

struct ControlRow {
  const char* name;
  const char* kind;  // exact class name
  const char* parent;
  QRect geometry;
  const char* text;  // nullptr: the control has no text of its own (or it is not checked)
  int tag;
  const char* hint;
  QRgb fontColor;  // 0: not checked
};

// Every named control of the window.
const ControlRow kControls[] = {
    // Status bar.
    {"ToolBarTop", "QFrame", "TepoMainNavigation", {0, 0, 420, 48}, nullptr, kNoTag, "", 0},
    {"RectBarTop", "TRectangle", "ToolBarTop", {0, 0, 420, 48}, nullptr, kNoTag, "", 0},
    {"RectConnStatus", "TRectangle", "RectBarTop", {8, 30, 20, 6}, nullptr, kNoTag, "", 0},
    {"LabTx", "QLabel", "RectBarTop", {36, 26, 32, 14}, "Tx", kNoTag, "", 0xFF696969},
    {"LabRx", "QLabel", "RectBarTop", {60, 26, 32, 14}, "Rx", kNoTag, "", 0xFF696969},
    {"LabQ250Stat", "QLabel", "RectBarTop", {328, 26, 44, 14}, "Q250", kNoTag, "", 0xFF696969},
    {"StatusLabel", "QLabel", "ToolBarTop", {0, 0, 420, 17}, "...", kNoTag, "", 0xFFA52A2A},
    // Display.
    {"PanelTopDisplay", "QFrame", "TepoMainNavigation", {0, 48, 420, 190}, nullptr, kNoTag, "", 0},
    {"RectMainDisplay", "TRectangle", "PanelTopDisplay", {0, 0, 420, 190}, nullptr, kNoTag, "", 0},
    {"Rectangle7LED", "TRectangle", "RectMainDisplay", {40, 30, 180, 80}, nullptr, kNoTag, "", 0},
    {"LEDDisp1", "TGlyph", "Rectangle7LED", {0, 0, 58, 80}, nullptr, kNoTag, "", 0},
    {"LEDDisp2", "TGlyph", "Rectangle7LED", {61, 0, 58, 80}, nullptr, kNoTag, "", 0},
    {"LEDDisp3", "TGlyph", "Rectangle7LED", {122, 0, 58, 80}, nullptr, kNoTag, "", 0},
    {"LabelTempSet",
     "QLabel",
     "RectMainDisplay",
     {44, 119, 180, 58},
     "110C",
     kNoTag,
     "",
     0xFFB22222},
    {"LabWorkTimer",
     "QLabel",
     "RectMainDisplay",
     {260, 0, 136, 50},
     "00:00",
     kNoTag,
     "",
     0xFF0000FF},
    {"LabSetWorkTime",
     "QLabel",
     "RectMainDisplay",
     {260, 50, 136, 50},
     "00:00",
     kNoTag,
     "",
     0xFF0000CD},
    {"RectTimer", "TRectangle", "RectMainDisplay", {300, 110, 60, 60}, nullptr, kNoTag, "", 0},
    {"ImgTimer", "TPicture", "RectTimer", {0, 0, 60, 60}, nullptr, kNoTag, "", 0},
    {"PieWorkTimer", "TPie", "RectTimer", {0, 0, 60, 60}, nullptr, kNoTag, "", 0},
    // Pages.
    {"TabControl",
     "QStackedWidget",
     "TepoMainNavigation",
     {0, 238, 420, 598},
     nullptr,
     kNoTag,
     "",
     0},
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
     0xFFB22222},
    {"Image1", "TPicture", "TabPanel", {10, 2, 50, 50}, nullptr, kNoTag, "", 0},
    {"Rectangle4", "TRectangle", "TabSetTemp", {0, 0, 420, 55}, nullptr, kNoTag, "", 0},
    {"Label1",
     "QLabel",
     "Rectangle4",
     {0, 12, 420, 30},
     "Ustawianie temperatury",
     kNoTag,
     "",
     0xFFB22222},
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
     {2, 65, 160, 25},
     "Wybór typu grzania.",
     kNoTag,
     "",
     0xFFB22222},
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
    {"LabSetTemp", "QLabel", "Rectangle3", {5, 100, 270, 117}, "50", kNoTag, "", 0xFFB22222},
    {"BtSetTempDn",
     "TPictureButton",
     "Rectangle3",
     {5, 225, 270, 90},
     "",
     2,
     "Zmniejszanie wartości o 1C",
     0},
    {"BtSetTempWrite",
     "TPictureButton",
     "Rectangle3",
     {5, 360, 270, 90},
     "Zapisz",
     4,
     "Zapisz zmainy do sterownika.",
     0},
    {"RectScrollSP", "TRectangle", "TabSetTemp", {320, 65, 90, 460}, nullptr, kNoTag, "", 0},
    {"LabSetTempMax", "QLabel", "RectScrollSP", {5, 5, 80, 25}, "110", kNoTag, "", 0xFFB22222},
    {"LabSetTempMin", "QLabel", "RectScrollSP", {5, 430, 80, 25}, "40", kNoTag, "", 0xFFB22222},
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
     0xFF696969},
    {"CheckBoxIPAuto",
     "QCheckBox",
     "RectParam",
     {10, 40, 400, 20},
     "IP Wyszukaj automatycznie",
     2,
     "",
     0xFF696969},
    {"CheckBoxConnectAuto",
     "QCheckBox",
     "RectParam",
     {10, 70, 400, 20},
     "Połącz automatycznie",
     3,
     "",
     0xFF696969},
    {"BtWiFiConnect", "TPictureButton", "TabConfig", {255, 334, 160, 90}, "Start Q250", 0, "", 0},
    {"LabSSSerwer",
     "QLabel",
     "BtWiFiConnect",
     {0, 32, 160, 25},
     "SERWER START",
     kNoTag,
     "",
     0xFF008000},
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
    {"ToolBarBottom", "QFrame", "TepoMainNavigation", {0, 836, 420, 48}, nullptr, kNoTag, "", 0},
    {"BtSelTabMain",
     "TPictureButton",
     "ToolBarBottom",
     {30, 0, 48, 48},
     "",
     0,
     "Sterowanie sauną",
     0},
    {"BtSelTabTemp",
     "TPictureButton",
     "ToolBarBottom",
     {108, 0, 48, 48},
     "",
     1,
     "Ustawianie temperatury",
     0},
    {"BtSelTabTime",
     "TPictureButton",
     "ToolBarBottom",
     {186, 0, 48, 48},
     "",
     2,
     "Ustawianie czasu pracy",
     0},
    {"BtSelTabParam",
     "TPictureButton",
     "ToolBarBottom",
     {264, 0, 48, 48},
     "",
     3,
     "Ustawianie parametrów sauny",
     0},
    {"BtSelTabSettings",
     "TPictureButton",
     "ToolBarBottom",
     {342, 0, 48, 48},
     "",
     4,
     "Ustawianie parametrów programu",
     0},
};

// Pictures of the picture buttons: look, image list and index.
struct ButtonRow {
  const char* name;
  const char* look;
  const char* imageList;
  int imageIndex;
};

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

// Handler bindings: sender, signal, slot of the window.
struct BindingRow {
  const char* sender;
  const char* signal;
  const char* slot;
};

const char* const kDevices[] = {"BtAromaSS", "BtVentSS", "BtLight2SS", "BtLight1SS", "BtHeaterSS"};
const char* const kPressFeedback[] = {
    "BtAromaSS",   "BtVentSS",       "BtLight2SS",   "BtLight1SS",     "BtHeaterSS",
    "BtSaunaMode", "BtSetTempUp",    "BtSetTempDn",  "BtSetTempWrite", "BtSetTimeUp",
    "BtSetTimeDn", "BtSetTimeWrite", "BtWiFiConnect"};

std::vector<BindingRow> Bindings() {
  std::vector<BindingRow> rows;
  for (const char* d : kDevices)
    rows.push_back({d, SIGNAL(clicked()), SLOT(BtDeviceSSClick())});
  rows.push_back({"BtSaunaMode", SIGNAL(clicked()), SLOT(BtSaunaModeClick())});
  rows.push_back({"BtSelTabMain", SIGNAL(clicked()), SLOT(BtSelTabMainClick())});
  rows.push_back({"BtSelTabTemp", SIGNAL(clicked()), SLOT(BtSelTabTempClick())});
  rows.push_back({"Rectangle7LED", SIGNAL(clicked()), SLOT(BtSelTabTempClick())});
  rows.push_back({"BtSelTabTime", SIGNAL(clicked()), SLOT(BtSelTabTimeClick())});
  rows.push_back({"BtSelTabParam", SIGNAL(clicked()), SLOT(BtSelTabParamClick())});
  rows.push_back({"BtSelTabSettings", SIGNAL(clicked()), SLOT(BtSelTabSettingsClick())});
  for (const char* b : {"BtSetTempUp", "BtSetTempDn", "BtSetTimeUp", "BtSetTimeDn"})
    rows.push_back({b, SIGNAL(clicked()), SLOT(BtTempSPUpDnClick())});
  for (const char* b : {"BtSetTempWrite", "BtSetTimeWrite"})
    rows.push_back({b, SIGNAL(clicked()), SLOT(BtSetTempWriteClick())});
  rows.push_back({"ScBarSetTemp", SIGNAL(valueChanged(int)), SLOT(ScBarSetTempChange())});
  rows.push_back({"ScBarSetTime", SIGNAL(valueChanged(int)), SLOT(ScBarSetTimeChange())});
  rows.push_back({"BtWiFiConnect", SIGNAL(clicked()), SLOT(BtWiFiConnectClick())});
  for (const char* c : {"CheckBoxIPConst", "CheckBoxIPAuto"})
    rows.push_back({c, SIGNAL(toggled(bool)), SLOT(CheckBoxIPConfigChange())});
  for (const char* b : kPressFeedback) {
    rows.push_back({b, SIGNAL(pressed()), SLOT(BtMouseDown())});
    rows.push_back({b, SIGNAL(released()), SLOT(BtMouseUp())});
  }
  return rows;
}

QString TextOf(const QWidget* w) {
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  return {};
}

// Number of pixels that are not fully transparent.
int InkOf(const QImage& image) {
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      ink += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
  return ink;
}

void SendMouse(QWidget* w, QEvent::Type type, QPoint at) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
  QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, held,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(w, &event);
}

QImage Render(QWidget* w) {
  QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.show();
    QCoreApplication::processEvents();
  }

  template <typename T = QWidget>
  T* Control(const char* name) {
    return window.findChild<T*>(QLatin1String(name));
  }

  TestWindowEnvironment environment;
  TTepoMainNavigation window{nullptr, environment.Make()};
};

TEST_F(MainWindowTest, WindowIsFixedPhoneShapedAndStartsOnTheMainPage) {
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Tepo Sauna 1.0"));
  EXPECT_EQ(window.objectName(), QStringLiteral("TepoMainNavigation"));
  EXPECT_EQ(window.size(), QSize(420, 884));
  EXPECT_EQ(window.minimumSize(), QSize(420, 884));
  EXPECT_EQ(window.maximumSize(), QSize(420, 884));
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(window.windowIcon().isNull());
  EXPECT_EQ(Tepo::TepoMainNavigation, &window);
  EXPECT_EQ(window.TepoMode, TEPO_MODE_MAIN);
  EXPECT_EQ(window.TabControl->count(), 5);
  EXPECT_EQ(window.TabControl->currentWidget(), window.TabPanel);
}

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
      EXPECT_EQ(TextOf(w), QString::fromUtf8(row.text));
    }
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
      if (name.startsWith("_q_")) continue;
      EXPECT_TRUE(dynamic.contains(name))
          << w->objectName().toStdString() << " has unknown property " << name.toStdString();
    }
  }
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
    EXPECT_DOUBLE_EQ(bt->opacity(), 1.0);
  }
  // The live view swaps a device between the off and on pictures and keeps its index.
  window.BtAromaSS->SetImages(&TImageList::KR());
  EXPECT_EQ(window.BtAromaSS->imageList(), QStringLiteral("ImageListKR"));
  EXPECT_EQ(window.BtAromaSS->imageIndex(), IMAGE_AROMA);
}

TEST_F(MainWindowTest, DisplayEditorsAndLampsStartWithTheirDesignedState) {
  EXPECT_EQ(window.LEDDisp1->imageList(), QStringLiteral("ImageList7Seg"));
  EXPECT_EQ(window.LEDDisp1->imageIndex(), SEG7_EMPTY);
  EXPECT_EQ(window.LEDDisp2->imageIndex(), 0);
  EXPECT_EQ(window.LEDDisp3->imageIndex(), 0);
  EXPECT_DOUBLE_EQ(window.PieWorkTimer->endAngle(), 90);
  EXPECT_DOUBLE_EQ(window.PieWorkTimer->rotation(), 270);
  EXPECT_EQ(window.RectMainDisplay->fillColor(), QColor(0x0F, 0x0F, 0x0F));
  for (TRectangle* lamp : {window.LampAroma, window.LampVent, window.LampLight2, window.LampLight1,
                           window.LampHeater}) {
    SCOPED_TRACE(lamp->objectName().toStdString());
    EXPECT_EQ(lamp->fillKind(), TRectangle::FillGradient);
    const QGradient* g = lamp->fillGradient().gradient();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->stops().size(), 3);
    EXPECT_EQ(g->stops().at(1).second, QColor(0xF5, 0xA6, 0xA6));
  }
  struct {
    QScrollBar* bar;
    int min, max, value;
  } bars[] = {{window.ScBarSetTemp, 40, 110, 50}, {window.ScBarSetTime, 3, 24, 12}};
  for (const auto& b : bars) {
    SCOPED_TRACE(b.bar->objectName().toStdString());
    EXPECT_EQ(b.bar->orientation(), Qt::Vertical);
    EXPECT_TRUE(b.bar->invertedAppearance());  // minimum at the bottom
    EXPECT_EQ(b.bar->minimum(), b.min);
    EXPECT_EQ(b.bar->maximum(), b.max);
    EXPECT_EQ(b.bar->value(), b.value);
    EXPECT_EQ(b.bar->singleStep(), 0);
  }
}

TEST_F(MainWindowTest, HandlersAreBoundExactlyAsListed) {
  // Each listed binding exists once; after taking them all away, no other binding to the window
  // is left on the signals that carry handlers (the navigation buttons have no press feedback, the
  // automatic-connect box no handler at all).
  for (const BindingRow& b : Bindings()) {
    SCOPED_TRACE(std::string(b.sender) + " " + b.signal + " -> " + b.slot);
    QObject* sender = Control<QObject>(b.sender);
    ASSERT_NE(sender, nullptr);
    EXPECT_TRUE(QObject::disconnect(sender, b.signal, &window, b.slot));
    EXPECT_FALSE(QObject::disconnect(sender, b.signal, &window, b.slot));
  }
  for (QObject* o : window.findChildren<QObject*>()) {
    SCOPED_TRACE(o->objectName().toStdString());
    const QMetaObject* mo = o->metaObject();
    for (const char* signal : {"clicked()", "pressed()", "released()", "toggled(bool)",
                               "stateChanged(int)", "valueChanged(int)"}) {
      const int index = mo->indexOfSignal(signal);
      if (index < 0) continue;
      EXPECT_FALSE(QObject::disconnect(o, mo->method(index), &window, QMetaMethod())) << signal;
    }
  }
}

TEST_F(MainWindowTest, NavigationButtonsAndTheDigitsOpenPages) {
  struct {
    TPictureButton* button;
    QWidget* page;
    TTepoMode mode;
  } nav[] = {
      {window.BtSelTabSettings, window.TabConfig, TEPO_MODE_SETTINGS},
      {window.BtSelTabTemp, window.TabSetTemp, TEPO_MODE_SET_TEMP},
      {window.BtSelTabTime, window.TabSetTime, TEPO_MODE_SET_TIME},
      {window.BtSelTabParam, window.TabSetSauna, TEPO_MODE_SET_PARAM},
      {window.BtSelTabMain, window.TabPanel, TEPO_MODE_MAIN},
  };
  for (const auto& n : nav) {
    SCOPED_TRACE(n.button->objectName().toStdString());
    n.button->click();
    EXPECT_EQ(window.TabControl->currentWidget(), n.page);
    EXPECT_EQ(window.TepoMode, n.mode);
  }

  // A press on the digits released outside them does nothing; a click opens the editor.
  TRectangle* digits = window.Rectangle7LED;
  SendMouse(digits, QEvent::MouseButtonPress, {20, 20});
  SendMouse(digits, QEvent::MouseButtonRelease, {20, 200});
  EXPECT_EQ(window.TabControl->currentWidget(), window.TabPanel);
  SendMouse(digits, QEvent::MouseButtonPress, {20, 20});
  SendMouse(digits, QEvent::MouseButtonRelease, {21, 21});
  EXPECT_EQ(window.TabControl->currentWidget(), window.TabSetTemp);
  EXPECT_EQ(window.TepoMode, TEPO_MODE_SET_TEMP);
}

TEST_F(MainWindowTest, PressedButtonsDimToHalfOpacityExceptTheNavigationBar) {
  for (const char* name : kPressFeedback) {
    SCOPED_TRACE(name);
    auto* bt = Control<TPictureButton>(name);
    ASSERT_NE(bt, nullptr);
    SendMouse(bt, QEvent::MouseButtonPress, {40, 40});
    EXPECT_DOUBLE_EQ(bt->opacity(), 0.5);
    SendMouse(bt, QEvent::MouseButtonRelease, {40, 40});
    EXPECT_DOUBLE_EQ(bt->opacity(), 1.0);
  }
  for (TPictureButton* bt : {window.BtSelTabMain, window.BtSelTabTemp, window.BtSelTabTime,
                             window.BtSelTabParam, window.BtSelTabSettings}) {
    SCOPED_TRACE(bt->objectName().toStdString());
    SendMouse(bt, QEvent::MouseButtonPress, {10, 10});
    EXPECT_DOUBLE_EQ(bt->opacity(), 1.0);
    SendMouse(bt, QEvent::MouseButtonRelease, {10, 10});
  }
}

TEST_F(MainWindowTest, NavigationGapsShareTheFreeWidthOfTheBar) {
  struct {
    qreal width;
    int gap;
  } cases[] = {{420, 30}, {420.5, 30}, {421.5, 30}, {426, 31}, {240, 0}, {230, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(TTepoMainNavigation::NavigationGap(c.width), c.gap) << c.width;
}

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
  TPictureButton button;
  button.resize(270, 90);
  button.setLook(QStringLiteral("BLButton1Style"));
  EXPECT_EQ(button.LookPictureBox(), QRect(96, 14, 60, 60));
}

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
  EXPECT_EQ(past, 0);
  EXPECT_EQ(before, 0);
  // A lit segment is bright red, an unlit one dark.
  const QColor litMiddle = eight.pixelColor(29, 40);
  EXPECT_GT(litMiddle.red(), 200);
  glyph.setImageIndex(SEG7_EMPTY);
  EXPECT_LT(Render(&glyph).pixelColor(29, 40).red(), 80);
}

TEST(PieTest, TurnedBy270ItStartsAt12OClockAndGrowsClockwise) {
  TPie pie;
  pie.resize(60, 60);
  pie.setRotation(270);
  pie.setStartAngle(0);
  pie.setFillColor(Qt::blue);
  pie.setStrokeColor(Qt::blue);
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
    EXPECT_EQ(filled(42, 18), c.topRight);
    EXPECT_EQ(filled(42, 42), c.bottomRight);
    EXPECT_EQ(filled(18, 42), c.bottomLeft);
    EXPECT_EQ(filled(18, 18), c.topLeft);
  }
}

TEST(ImageListTest, ListsHoldTheirPicturesInTheirSizes) {
  struct {
    const TImageList* list;
    const char* name;
    int count;
    QSize size;  // empty: any size, 300 high
  } lists[] = {
      {&TImageList::SS(), "ImageListSS", 15, {}},
      {&TImageList::BR(), "ImageListBR", 15, {}},
      {&TImageList::KR(), "ImageListKR", 15, {}},
      {&TImageList::Seg7(), "ImageList7Seg", 11, {58, 80}},
      {&TImageList::Bt(), "ImageListBt", 3, {160, 90}},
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
        EXPECT_EQ(size.height(), 300);
        EXPECT_GE(size.width(), 170);
        EXPECT_LE(size.width(), 378);
      } else {
        EXPECT_EQ(size, l.size);
      }
      EXPECT_FALSE(l.list->Pixmap(i, {48, 48}).isNull());
    }
    EXPECT_TRUE(l.list->Pixmap(l.count, {48, 48}).isNull());
    EXPECT_TRUE(l.list->Pixmap(-1, {48, 48}).isNull());
  }
  EXPECT_EQ(TImageList::ByName(QStringLiteral("ImageListXX")), nullptr);
  // Pictures of their own: the clock, the wide logo and the application icon.
  for (const char* file : {":/images/clock.svg", ":/images/logo.svg", ":/images/TepoSauna.svg"}) {
    QSvgRenderer renderer{QString::fromLatin1(file)};
    EXPECT_TRUE(renderer.isValid()) << file;
  }
  EXPECT_EQ(QSvgRenderer(QStringLiteral(":/images/clock.svg")).defaultSize(), QSize(150, 150));
  EXPECT_EQ(QSvgRenderer(QStringLiteral(":/images/logo.svg")).defaultSize(), QSize(1350, 379));
}

TEST_F(MainWindowTest, ScreenshotsOfTheWindowAndItsPagesGoToTheBuildDirectory) {
  const QString dir = QStringLiteral(TEPO_SCREENSHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(dir));
  const char* const pages[] = {"0_TabPanel", "1_TabSetTemp", "2_TabSetTime", "3_TabSetSauna",
                               "4_TabConfig"};
  for (int i = 0; i < 5; ++i) {
    window.TabControl->setCurrentIndex(i);
    QCoreApplication::processEvents();
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(420, 884) * shot.devicePixelRatio());
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/page_%1.png").arg(QLatin1String(pages[i]))));
    if (i == 0) {
      EXPECT_TRUE(shot.save(dir + QStringLiteral("/window.png")));
    }
  }
}

}  // namespace
