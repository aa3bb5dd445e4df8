// Test support: reads and closes every message box the moment it is shown.
//
// Arm a BoxWatcher before the action that may open boxes; afterwards Take() returns what
// each box showed, in order. A box nobody expected is closed all the same, so a test sees
// it in the list and fails instead of hanging in a modal loop.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>

struct ShownBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    int buttonCount;

    // "Kvotla | info | text" or "Kvotla | error | text": one line that reads well in a
    // failed comparison.
    QString Summary() const;
};

class BoxWatcher : public QObject {
public:
    // closeKey is the key that dismisses each box: Enter or Escape.
    explicit BoxWatcher(int closeKey = Qt::Key_Return);
    ~BoxWatcher() override;

    QList<ShownBox> Take();
    QStringList TakeSummaries();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int closeKey_;
    QList<ShownBox> shown_;
};

// Makes the test process abort if Qt reports an exception thrown through its event loop,
// and drops the offscreen platform's one known, harmless complaint about size hints.
void InstallTestMessageHandler();
