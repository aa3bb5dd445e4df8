#include "vcl/form.h"

#include "vcl/application.h"

#include "accessibility.h"
#include "display.h"
#include "peers.h"
#include "screen_scale.h"
#include "widgets.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>


namespace {

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The designed face is rarely installed on Linux; the others carry Cyrillic and keep roughly
// its metrics. The first one installed is asked for by name alone: a font that names a missing
// family first has Qt ask fontconfig for that family's fallbacks, the slowest step of start-up.
QString InstalledFamily(const QString& designed)
{
    // The list as installed: hasFamily() would also resolve each name as a fontconfig alias.
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : {designed, QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                                  QStringLiteral("Noto Sans")})
        if (installed.contains(family, Qt::CaseInsensitive)) return family;
    return designed; // none of them: fontconfig's sans-serif stands in
}

QFont MakeFont(const QString& family, int pixelHeight, bool bold, double scale)
{
    QFont qfont(family);
    qfont.setStyleHint(QFont::SansSerif);
    qfont.setPixelSize(Scaled(pixelHeight, scale));
    qfont.setBold(bold);
    return qfont;
}

void Place(QWidget* widget, TBounds bounds, double scale)
{
    widget->setGeometry(Scaled(bounds.Left, scale), Scaled(bounds.Top, scale), Scaled(bounds.Width, scale),
                        Scaled(bounds.Height, scale));
}

// The designed position, moved just enough that the whole window, with room for a frame, is
// on the primary screen.
QPoint OnScreen(QPoint position, QSize size)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return position;
    const QRect available = screen->availableGeometry();
    const int frameWidth = 16, frameHeight = 48; // generous: borders and a title bar
    return {KeptWithin(position.x(), size.width() + frameWidth, available.left(), available.right() + 1),
            KeptWithin(position.y(), size.height() + frameHeight, available.top(), available.bottom() + 1)};
}

} // namespace

TForm::TForm(const WindowDescription& description)
    : name_(description.Name),
      scale_(ScaleForResolution(description.Font.PixelHeight,
                                QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchY()
                                                                 : 96.0)),
      peer_(std::make_unique<FormPeer>())
{
    // Before any widget exists: Qt keeps the accessible interface it first made for a widget,
    // and Qt 6.8 makes one as soon as the window is given its title (Qt 6.4 only when a screen
    // reader asked), which without our roles is a plain client area, a "filler" to AT-SPI.
    InstallAccessibilityRoles();
    peer_->fontFamily = InstalledFamily(FromUtf8(description.Font.Family));
    peer_->fontPixelHeight = description.Font.PixelHeight;
    peer_->window = std::make_unique<FormWindow>();
    FormWindow* window = peer_->window.get();
    window->setObjectName(FromUtf8(description.Name));
    window->setWindowTitle(FromUtf8(description.Caption));
    peer_->announcer = new Announcer(window);
    // Task bars that show the icon name, and minimised windows, say the application's title.
    window->setWindowIconText(QString::fromStdString(Application->Title()));
    window->setFont(MakeFont(peer_->fontFamily, peer_->fontPixelHeight, description.Font.Bold, scale_));
    window->setBackgroundRole(QPalette::Button);
    window->setAutoFillBackground(true);
    window->SetDesignedSize(QSize(Scaled(description.ClientWidth, scale_), Scaled(description.ClientHeight, scale_)));
    window->move(OnScreen(QPoint(description.Left, description.Top), window->size()));
}

TForm::~TForm()
{
    // The widgets go first, while the controls that their connections call still exist.
    peer_->window.reset();
}

void TForm::Show()
{
    // Before the window is mapped: a window manager that sees the hints change afterwards
    // decorates the window anew and may shift it by its frame.
    OfferFixedWindowFunctions(peer_->window.get());
    peer_->window->show();
    peer_->window->activateWindow();
}

void TForm::Announce(const std::string& text)
{
    peer_->announcer->Announce(QString::fromStdString(text));
}

TEdit* TForm::AddEdit(std::string_view name, TBounds bounds, std::string_view text, std::string_view accessibleName)
{
    auto* widget = new EditWidget(FromUtf8(text), peer_->window.get());
    Place(widget, bounds, scale_);
    widget->setAccessibleName(FromUtf8(accessibleName));
    return Keep(std::make_unique<TEdit>(std::string(name), std::make_unique<ControlPeer>(widget)));
}

TShape* TForm::AddShape(std::string_view name, TBounds bounds, int penWidth)
{
    auto* widget = new ShapeWidget(penWidth, peer_->window.get());
    Place(widget, bounds, scale_);
    return Keep(std::make_unique<TShape>(std::string(name), std::make_unique<ControlPeer>(widget)));
}

TButton* TForm::AddButton(std::string_view name, TBounds bounds, std::string_view caption, bool bold,
                          std::string_view accessibleName, std::string_view accessibleDescription)
{
    auto* widget = new ButtonWidget(FromUtf8(caption), peer_->window.get());
    Place(widget, bounds, scale_);
    widget->setAccessibleName(FromUtf8(accessibleName));
    widget->setAccessibleDescription(FromUtf8(accessibleDescription));
    QFont font = MakeFont(peer_->fontFamily, peer_->fontPixelHeight, bold, scale_);
    // A single character has nothing to kern or join, so the shaper cannot change how it is
    // drawn; skipping it spares building a shaping face for a font the window uses for that
    // one character alone (the bold "?"), the dearest step of showing the window.
    if (FromUtf8(caption).size() == 1) font.setStyleStrategy(QFont::PreferNoShaping);
    widget->setFont(font);
    return Keep(std::make_unique<TButton>(std::string(name), std::make_unique<ControlPeer>(widget)));
}

void TForm::SetTabOrder(const std::vector<TControl*>& order)
{
    for (size_t i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i]->Peer().widget, order[i + 1]->Peer().widget);
    if (order.empty()) return;
    // The first box starts with its whole text selected, as if just entered by Tab.
    QWidget* first = order.front()->Peer().widget;
    first->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(first)) edit->selectAll();
}
