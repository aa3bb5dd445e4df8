#include "vcl/form.h"

#include "vcl/accessibility.h"
#include "vcl/application.h"
#include "vcl/display.h"
#include "vcl/widgets.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

int Scaled(int pixels, double scale)
{
    return int(std::lround(pixels * scale));
}

QFont MakeFont(const FontDescription& font, double scale)
{
    QFont qfont;
    // The designed face is rarely installed on Linux; these carry Cyrillic and keep
    // roughly its metrics.
    qfont.setFamilies({FromUtf8(font.Family), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                       QStringLiteral("Noto Sans")});
    qfont.setStyleHint(QFont::SansSerif);
    qfont.setPixelSize(Scaled(font.PixelHeight, scale));
    qfont.setBold(font.Bold);
    return qfont;
}

// The designed position, moved just enough that the whole window, with room for a frame, is
// on the primary screen.
QPoint OnScreen(QPoint position, QSize size)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return position;
    const QRect available = screen->availableGeometry();
    const int frameWidth = 16, frameHeight = 48; // generous: borders and a title bar
    const int right = available.right() + 1 - size.width() - frameWidth;
    const int bottom = available.bottom() + 1 - size.height() - frameHeight;
    return {std::max(available.left(), std::min(position.x(), right)),
            std::max(available.top(), std::min(position.y(), bottom))};
}

} // namespace

double ScaleForResolution(int designPixelHeight, double logicalDpi)
{
    if (designPixelHeight <= 0 || !(logicalDpi > 0)) return 1.0;
    // No real screen asks for more than four times the design (384 dpi); a setting that
    // does would only make a window too large to show, or to allocate.
    const double dpi = std::min(logicalDpi, kMostScreenScale * 96.0);
    const long scaledHeight = std::lround(designPixelHeight * dpi / 96.0);
    return double(std::max(scaledHeight, 1L)) / designPixelHeight;
}

TForm::TForm(const WindowDescription& description)
    : fontFamily_(description.Font.Family),
      fontPixelHeight_(description.Font.PixelHeight),
      scale_(ScaleForResolution(description.Font.PixelHeight,
                                QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchY()
                                                                 : 96.0)),
      window_(std::make_unique<FormWindow>())
{
    window_->setObjectName(FromUtf8(description.Name));
    window_->setWindowTitle(FromUtf8(description.Caption));
    InstallAccessibilityRoles();
    announcer_ = new Announcer(window_.get());
    // Task bars that show the icon name, and minimised windows, say the application's title.
    window_->setWindowIconText(QString::fromStdString(Application->Title()));
    window_->setFont(MakeFont({fontFamily_, fontPixelHeight_, description.Font.Bold}, scale_));
    window_->setBackgroundRole(QPalette::Button);
    window_->setAutoFillBackground(true);
    window_->SetDesignedSize(QSize(Scaled(description.ClientWidth, scale_), Scaled(description.ClientHeight, scale_)));
    window_->move(OnScreen(QPoint(description.Left, description.Top), window_->size()));
}

TForm::~TForm()
{
    // The widgets go first, while the controls that their connections call still exist.
    window_.reset();
}

QWidget* TForm::Window() const
{
    return window_.get();
}

void TForm::Show()
{
    // Before the window is mapped: a window manager that sees the hints change afterwards
    // decorates the window anew and may shift it by its frame.
    OfferFixedWindowFunctions(window_.get());
    window_->show();
    window_->activateWindow();
}

void TForm::Place(QWidget* widget, std::string_view name, TBounds bounds) const
{
    widget->setObjectName(FromUtf8(name));
    widget->setGeometry(Scaled(bounds.Left, scale_), Scaled(bounds.Top, scale_), Scaled(bounds.Width, scale_),
                        Scaled(bounds.Height, scale_));
}

TEdit* TForm::AddEdit(std::string_view name, TBounds bounds, std::string_view text, std::string_view accessibleName)
{
    auto* widget = new EditWidget(FromUtf8(text), window_.get());
    Place(widget, name, bounds);
    widget->setAccessibleName(FromUtf8(accessibleName));
    auto control = std::make_unique<TEdit>(widget);
    TEdit* edit = control.get();
    controls_.push_back(std::move(control));
    return edit;
}

TShape* TForm::AddShape(std::string_view name, TBounds bounds, int penWidth)
{
    auto* widget = new ShapeWidget(penWidth, window_.get());
    Place(widget, name, bounds);
    auto control = std::make_unique<TShape>(widget);
    TShape* shape = control.get();
    controls_.push_back(std::move(control));
    return shape;
}

void TForm::Announce(const std::string& text)
{
    announcer_->Announce(QString::fromStdString(text));
}

TButton* TForm::AddButton(std::string_view name, TBounds bounds, std::string_view caption, bool bold,
                          std::string_view accessibleName, std::string_view accessibleDescription)
{
    auto* widget = new ButtonWidget(FromUtf8(caption), window_.get());
    Place(widget, name, bounds);
    widget->setAccessibleName(FromUtf8(accessibleName));
    widget->setAccessibleDescription(FromUtf8(accessibleDescription));
    widget->setFont(MakeFont({fontFamily_, fontPixelHeight_, bold}, scale_));
    auto control = std::make_unique<TButton>(widget);
    TButton* button = control.get();
    controls_.push_back(std::move(control));
    return button;
}

void TForm::SetTabOrder(const std::vector<TControl*>& order)
{
    for (size_t i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i]->Widget(), order[i + 1]->Widget());
    if (order.empty()) return;
    // The first box starts with its whole text selected, as if just entered by Tab.
    QWidget* first = order.front()->Widget();
    first->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(first)) edit->selectAll();
}
