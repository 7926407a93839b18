#include "UTepoSauna.h"

#include <QFile>
#include <cmath>

TTepoMainNavigation* TepoMainNavigation = nullptr;

// The compiled-in resources live in this static library: name them so the linker keeps them.
static void InitResources() {
  Q_INIT_RESOURCE(TepoSauna);
}

namespace {

int TagOf(const QObject* object) {
  return object ? object->property("Tag").toInt() : 0;
}

void AddEffect(QWidget* widget, const char* name, const QColor& color, qreal distance,
               qreal softness, qreal opacity) {
  auto* effect = new TShadowEffect(widget);
  effect->setObjectName(QLatin1String(name));
  effect->SetShadow(color, distance, 45, softness, opacity);
  widget->setGraphicsEffect(effect);
}

}  // namespace

TTepoMainNavigation::TTepoMainNavigation(QWidget* parent) : QWidget(parent) {
  InitResources();
  TepoMainNavigation = this;
  setupUi(this);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
  ApplyFontColors(this);
  ApplyStyleBook();
  CreateEffects();
  // Every page has the size of the tab area from the start, not only once it is shown.
  for (int i = 0; i < TabControl->count(); ++i)
    TabControl->widget(i)->setGeometry(TabControl->contentsRect());
  FormCreate();
}

TTepoMainNavigation::~TTepoMainNavigation() {
  if (TepoMainNavigation == this) TepoMainNavigation = nullptr;
}

int TTepoMainNavigation::NavigationGap(qreal barWidth) {
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  const int width = static_cast<int>(std::nearbyint(barWidth));
  return (width - 5 * 48) / 6;
}

void TTepoMainNavigation::ApplyStyleBook() {
  QFile file(QStringLiteral(":/TepoStyle.qss"));
  if (file.open(QIODevice::ReadOnly | QIODevice::Text))
    setStyleSheet(QString::fromUtf8(file.readAll()));
}

void TTepoMainNavigation::CreateEffects() {
  const QColor crimson(0xDC, 0x14, 0x3C);
  AddEffect(LEDDisp1, "GlowEffect1", crimson, 0, 2, 0.6);
  AddEffect(LEDDisp2, "GlowEffect2", crimson, 0, 2, 0.6);
  AddEffect(LEDDisp3, "GlowEffect3", crimson, 0, 2, 0.6);
  AddEffect(Rectangle2, "ShadowEffect1", Qt::black, 3, 0.3, 0.6);
  AddEffect(Rectangle7, "ShadowEffect2", Qt::black, 3, 0.3, 0.6);
  AddEffect(Label10, "ShadowEffect3", QColor(0x87, 0xCE, 0xFA), 3, 0.5, 0.6);
}

void TTepoMainNavigation::FormCreate() {
  TabControl->setCurrentIndex(TEPO_PAGE_MAIN);
  TepoMode = TEPO_MODE_MAIN;

  // Navigation bar: equal gaps in front of the five buttons and after the last.
  const int gap = NavigationGap(ToolBarBottom->width());
  int x = 0;
  for (TPictureButton* bt :
       {BtSelTabMain, BtSelTabTemp, BtSelTabTime, BtSelTabParam, BtSelTabSettings}) {
    x += gap;
    bt->move(x, bt->y());
    x += bt->width();
  }

  // Devices start with their lamps-off pictures.
  for (TPictureButton* bt : {BtAromaSS, BtVentSS, BtLight1SS, BtLight2SS, BtHeaterSS, BtSaunaMode})
    bt->SetImages(&TImageList::BR());
}

void TTepoMainNavigation::ShowPage(int index, TTepoMode mode) {
  TabControl->setCurrentIndex(index);
  TepoMode = mode;
}

void TTepoMainNavigation::BtSelTabMainClick() {
  ShowPage(TagOf(sender()), TEPO_MODE_MAIN);
}

void TTepoMainNavigation::BtSelTabTempClick() {
  ShowPage(TEPO_PAGE_SET_TEMP, TEPO_MODE_SET_TEMP);
}

void TTepoMainNavigation::BtSelTabTimeClick() {
  ShowPage(TEPO_PAGE_SET_TIME, TEPO_MODE_SET_TIME);
}

void TTepoMainNavigation::BtSelTabParamClick() {
  ShowPage(TagOf(sender()), TEPO_MODE_SET_PARAM);
}

void TTepoMainNavigation::BtSelTabSettingsClick() {
  ShowPage(TagOf(sender()), TEPO_MODE_SETTINGS);
}

void TTepoMainNavigation::BtDeviceSSClick() {}

void TTepoMainNavigation::BtSaunaModeClick() {}

void TTepoMainNavigation::BtMouseDown() {
  if (auto* bt = qobject_cast<TPictureButton*>(sender())) bt->setOpacity(0.5);
}

void TTepoMainNavigation::BtMouseUp() {
  if (auto* bt = qobject_cast<TPictureButton*>(sender())) bt->setOpacity(1.0);
}

void TTepoMainNavigation::BtTempSPUpDnClick() {}

void TTepoMainNavigation::BtSetTempWriteClick() {}

void TTepoMainNavigation::ScBarSetTempChange() {}

void TTepoMainNavigation::ScBarSetTimeChange() {}

void TTepoMainNavigation::BtWiFiConnectClick() {}

void TTepoMainNavigation::CheckBoxIPConfigChange() {}
