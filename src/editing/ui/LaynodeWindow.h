#pragma once

#include <QWidget>
#include <functional>

#include "editing/Laynode.h"

class QToolButton;

namespace tavlo {

// The small "Lay" window: four arrow buttons in a cross that move the node selected in
// the main tree. It stays on top of the main window and closing it only hides it.
class TfrmLayNode : public QWidget {
  public:
    enum class Arrow { Up, Down, Left, Right };
    using ArrowUsed = std::function<void(Arrow arrow)>;

    TfrmLayNode(QWidget* owner, ArrowUsed arrowUsed, std::function<void()> backgroundClicked);

    // Enables the buttons the node's position allows.
    void ShowDirections(const LayDirections& directions);

    QToolButton* spdBtnUp;
    QToolButton* spdBtnDown;
    QToolButton* spdBtnLeft;
    QToolButton* spdBtnRight;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    QToolButton* MakeArrow(const QString& name, Qt::ArrowType type, Arrow arrow);

    ArrowUsed arrowUsed_;
    std::function<void()> backgroundClicked_;
};

}  // namespace tavlo
