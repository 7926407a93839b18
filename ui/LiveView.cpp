#include "LiveView.h"

#include <QGraphicsEffect>
#include <QLabel>
#include <initializer_list>

#include "DurationText.h"
#include "FontColor.h"
#include "Glyph.h"
#include "HeatingTypeText.h"
#include "PictureButton.h"
#include "Pie.h"
#include "Rectangle.h"
#include "SaunaRemote.h"
#include "TepoImageList.h"
#include "WindowLook.h"

namespace {

const QColor kGreenYellow = QColor::fromRgba(0xFFADFF2F);
const QColor kRed = QColor::fromRgba(0xFFFF0000);
// The link lamp's grey, and the texts' grey: the lighter grey keeps the small texts readable
// on the header's black.
const QColor kDimGrey = QColor::fromRgba(0xFF696969);
const QColor kGreyText = QColor::fromRgba(0xFF808080);
const QColor kForestGreen = QColor::fromRgba(0xFF228B22);
const QColor kOrange = QColor::fromRgba(0xFFFFA500);
const QColor kTransparent = QColor::fromRgba(0x00000000);
// The device buttons' black face at its lightest, its top: what their texts are read against.
const QColor kButtonFace = QColor::fromRgba(0xFF2C2C2C);

// What a control is drawn on: the nearest opaque rectangle under it, else the pages' black.
QColor BackgroundOf(const QWidget* widget) {
  for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
    const auto* r = qobject_cast<const TRectangle*>(w);
    if (r && r->fillKind() == TRectangle::FillSolid && r->fillColor().alpha() == 255)
      return r->fillColor();
  }
  return Qt::black;
}

}  // namespace

TLiveView::TLiveView(const TControls& ui, TSaunaRemote& remote, std::function<bool()> statusBusy,
                     QObject* parent)
    : QObject(parent),
      FUi(ui),
      FRemote(remote),
      FDisplay({ui.LEDDisp1, ui.LEDDisp2, ui.LEDDisp3, ui.LabelTempSet}, remote.Port().Image()),
      FStatusBusy(std::move(statusBusy)) {}

void TLiveView::Prepare() {
  for (TPictureButton* bt : {FUi.BtAromaSS, FUi.BtVentSS, FUi.BtLight1SS, FUi.BtLight2SS,
                             FUi.BtHeaterSS, FUi.BtSaunaMode})
    bt->SetImages(&TImageList::BR());
  for (TRectangle* lamp :
       {FUi.LampAroma, FUi.LampVent, FUi.LampLight1, FUi.LampLight2, FUi.LampHeater})
    lamp->setAttribute(Qt::WA_TransparentForMouseEvents);
  KeepLiveLooks();
  ShowReached(FRemote.LastGoodReply().isValid());
  if (!FReached) ShowNoReadings();  // from the first frame, not from the first report
  ShowLive(FRemote.Live());
}

// The readings' looks as designed, and their dimmed counterparts.
void TLiveView::KeepLiveLooks() {
  for (QWidget* label :
       std::initializer_list<QWidget*>{FUi.LabelTempSet, FUi.LabWorkTimer, FUi.LabSetWorkTime,
                                       FUi.LabConType, FUi.LabConVersion})
    FTexts.push_back({label, FontColor(label), DimmedInk(BackgroundOf(label))});
  FTexts.push_back({FUi.LabHeatingType, FontColor(FUi.LabHeatingType), DimmedInk(kButtonFace)});
  FPieFill = FUi.PieWorkTimer->fillColor();
  FPieStroke = FUi.PieWorkTimer->strokeColor();
  FPieDimmed = DimmedInk(BackgroundOf(FUi.PieWorkTimer));
  FDigitsDimmed = DimmedInk(BackgroundOf(FUi.LEDDisp1));
  FLampLit = FUi.LampHeater->fillGradient();
  FLampDimmed = DimmedGradient(FLampLit);
}

void TLiveView::Show(TPortStatus State) {
  if (!FSeen) {
    FHeldPortState = State;
    FHeldReport = true;
    return;
  }
  const bool stopped = State == PORT_STOP;
  SetFontColor(FUi.LabQ250Stat, stopped ? kRed : kGreenYellow);
  FUi.RectConnStatus->setFillColor(stopped ? kDimGrey : FRemote.LinkUp() ? kGreenYellow : kRed);
  ShowStatusText(FRemote.Port().ErrorCode());
  ShowTransfer(State);
  if (!FReached && (State == PORT_COMPLETE || FRemote.LastGoodReply().isValid())) {
    ShowReached(true);
    ShowReadings();  // the digits and the times, in place of the dashes
  }
}

void TLiveView::ShowState() {
  if (!FSeen) {
    FHeldState = true;
    return;
  }
  ShowReadings();
}

// Before the first good reply the main page's box of the controller type and firmware gives way
// to the note that no controller has answered yet, with the way to the connection page.
void TLiveView::ShowReached(bool reached) {
  FReached = reached;
  FUi.RectFirstStart->setVisible(!reached);
  FUi.Rectangle2->setVisible(reached);
  FUi.Rectangle7->setVisible(reached);
}

// Transfer indicators: what the cycle is doing, then the marks of the current error. The colours
// are worked out first and set once, so a report that ends where the last one did repaints
// nothing.
void TLiveView::ShowTransfer(TPortStatus State) {
  QColor tx = FontColor(FUi.LabTx);
  QColor rx = FontColor(FUi.LabRx);
  if (State == PORT_TRANS) {
    tx = kGreenYellow;
    rx = kForestGreen;
  } else if (State == PORT_REC) {
    rx = kGreenYellow;
    tx = kForestGreen;
  }
  const TPortError error = FRemote.Port().ErrorCode();
  if (error == ERR_TRANS) tx = kRed;
  if (error == ERR_REC) rx = kRed;
  if (error == ERR_NOT_CONNECTED) {
    tx = kOrange;
    rx = kOrange;
  }
  if (State == PORT_STOP || State == PORT_IDLE || State == PORT_COMPLETE) {
    tx = kGreyText;
    rx = kGreyText;
  }
  SetFontColor(FUi.LabTx, tx);
  SetFontColor(FUi.LabRx, rx);
}

void TLiveView::ShowReadings() {
  const TSaunaState s = FRemote.State();
  if (FReached) {
    FDisplay.Disp7Seg(s.Temp);
    FUi.LabWorkTimer->setText(DurationText(s.WorkTimer));
    FUi.LabSetWorkTime->setText(DurationText(s.SetWorkTime));
    FUi.PieWorkTimer->setEndAngle(
        s.SetWorkTime != 0 ? static_cast<qreal>(s.WorkTimer * 360 / s.SetWorkTime) : 0.0);
  } else {
    ShowNoReadings();
  }

  ShowLamps();

  FUi.BtLight2SS->setEnabled(s.HasLight2);
  FUi.BtAromaSS->setEnabled(s.HasAroma);
  FUi.BtVentSS->setEnabled(s.HasVent);
  FUi.BtSaunaMode->setEnabled(s.HasHeatingType);

  FUi.BtSaunaMode->setImageIndex(s.HeatingType);
  FUi.BtHeaterSS->setImageIndex(s.HeatingType);
  FUi.LabHeatingType->setText(FReached ? HeatingTypeText(s.HeatingType) : QString());

  FUi.LabConType->setText(SaunaMap::ControllerTypeText(s.ControllerType));
  FUi.LabConVersion->setText(SaunaMap::FirmwareVersionText(s.Firmware));
}

// No digits, and dashes where the set temperature and the work times go: nothing is known yet.
void TLiveView::ShowNoReadings() {
  for (TGlyph* digit : {FUi.LEDDisp1, FUi.LEDDisp2, FUi.LEDDisp3})
    digit->setImageIndex(SEG7_EMPTY);
  FUi.LabelTempSet->setText(QStringLiteral("--\u00B0C"));
  FUi.LabWorkTimer->setText(QStringLiteral("--:--"));
  FUi.LabSetWorkTime->setText(QStringLiteral("--:--"));
  FUi.PieWorkTimer->setEndAngle(0.0);
}

// A lit lamp shows its designed gradient (dimmed while the readings are not live) and its
// button the lamps-on pictures.
void TLiveView::ShowLamps() {
  const TSaunaState s = FRemote.State();
  ShowLamp(FUi.LampHeater, FUi.BtHeaterSS, s.Heater);
  ShowLamp(FUi.LampLight1, FUi.BtLight1SS, s.Light1);
  ShowLamp(FUi.LampLight2, FUi.BtLight2SS, s.Light2);
  ShowLamp(FUi.LampVent, FUi.BtVentSS, s.Vent);
  ShowLamp(FUi.LampAroma, FUi.BtAromaSS, s.Aroma);
}

void TLiveView::ShowLamp(TRectangle* lamp, TPictureButton* button, bool on) {
  if (on) {
    if (FLampLit.gradient()) lamp->setFillGradient(FDimmed ? FLampDimmed : FLampLit);
    lamp->setFillKind(TRectangle::FillGradient);
  } else {
    lamp->setFillKind(TRectangle::FillSolid);
    lamp->setFillColor(kTransparent);
  }
  button->SetImages(on ? &TImageList::KR() : &TImageList::BR());
}

// The status texts are the link device's own words: they stay in English in every language and
// do not go through tr().
void TLiveView::ShowStatusText(TPortError ECode) {
  if (FStatusBusy && FStatusBusy()) return;
  if (!FSeen) {
    FHeldStatus = true;
    return;
  }
  switch (ECode) {
    case ERR_NONE:
      FUi.StatusLabel->setText(QStringLiteral("..."));
      break;
    case ERR_NOT_CONNECTED:
      FUi.StatusLabel->setText(QStringLiteral("TCP NOT Connected"));
      break;
    case ERR_TIMEOUT:
      FUi.StatusLabel->setText(QStringLiteral("TCP Timeout"));
      break;
    case ERR_TRANS:
      FUi.StatusLabel->setText(QStringLiteral("Tx Error"));
      break;
    case ERR_REC:
      FUi.StatusLabel->setText(QStringLiteral("Rx Error"));
      break;
    default:
      break;  // an identifier mismatch leaves the text standing
  }
}

// ---- readings that are not live -------------------------------------------------------------
//
// Dimmed, the readings keep their values (the register image keeps them too) in a grey that still
// reads against its background; the digits lose their glow. Each control changes only when the
// look changes, so an idle window repaints nothing more for it.

void TLiveView::ShowLive(bool live) {
  if (!FSeen) {
    FHeldLive = true;
    return;
  }
  FDimmed = !live;
  ShowDimmed();
  if (FReached) ShowLamps();  // a lit lamp's gradient goes with the look
  FUi.LabNoLink->setText(live ? QString() : NoConnectionText());
}

void TLiveView::SetSeen(bool seen) {
  if (seen == FSeen) return;
  FSeen = seen;
  if (!seen) return;
  // The looks first, as a change of liveness comes before the report that follows it.
  if (FHeldLive) ShowLive(FRemote.Live());
  if (FHeldReport) {
    Show(FHeldPortState);
  } else if (FHeldStatus) {
    ShowStatusText(FRemote.Port().ErrorCode());
  }
  if (FHeldState) ShowReadings();
  FHeldLive = FHeldReport = FHeldStatus = FHeldState = false;
}

void TLiveView::ShowDimmed() {
  for (const TDimmable& text : FTexts)
    SetFontColor(text.widget, FDimmed ? text.dimmed : text.colour);
  FUi.PieWorkTimer->setFillColor(FDimmed ? FPieDimmed : FPieFill);
  FUi.PieWorkTimer->setStrokeColor(FDimmed ? FPieDimmed : FPieStroke);
  for (TGlyph* digit : {FUi.LEDDisp1, FUi.LEDDisp2, FUi.LEDDisp3}) {
    digit->SetInk(FDimmed ? FDigitsDimmed : QColor());
    if (QGraphicsEffect* glow = digit->graphicsEffect()) glow->setEnabled(!FDimmed);
  }
  for (TPictureButton* bt : {FUi.BtAromaSS, FUi.BtVentSS, FUi.BtLight1SS, FUi.BtLight2SS,
                             FUi.BtHeaterSS, FUi.BtSaunaMode})
    bt->SetDimmed(FDimmed);
  // Lit lamps (all of them as designed, before the first reading).
  for (TRectangle* lamp :
       {FUi.LampAroma, FUi.LampVent, FUi.LampLight1, FUi.LampLight2, FUi.LampHeater}) {
    if (lamp->fillKind() == TRectangle::FillGradient && FLampLit.gradient())
      lamp->setFillGradient(FDimmed ? FLampDimmed : FLampLit);
  }
}

// "No connection since" the last good reply's time; with none ever, only "no connection".
QString TLiveView::NoConnectionText() const {
  const QDateTime last = FRemote.LastGoodReply();
  if (!last.isValid()) return tr("Brak połączenia");
  return tr("Brak połączenia od %1").arg(last.toLocalTime().toString(QStringLiteral("HH:mm")));
}
