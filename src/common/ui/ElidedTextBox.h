#pragma once

#include <QLineEdit>

namespace tavlo {

// A read-only box without a frame that reads like a label. A text too long for it shows
// with an ellipsis and whole in its tooltip; while the box has the focus it holds the
// whole text, so that the person can select and copy all of it.
class TElidedTextBox : public QLineEdit {
    Q_OBJECT

  public:
    TElidedTextBox(Qt::TextElideMode mode, const QString& name, QWidget* parent = nullptr);

    void SetFullText(const QString& text);
    const QString& FullText() const { return full_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void ShowFitting();

    Qt::TextElideMode mode_;
    QString full_;
};

}  // namespace tavlo
