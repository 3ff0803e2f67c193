#pragma once

#include <QComboBox>
#include <QStringList>

namespace tavlo {

// The path box above the tree: shows the selected node's path, remembers the visited
// paths newest first, each once, and reports a path typed and confirmed with Enter or
// picked from its list.
class TPathBox : public QComboBox {
    Q_OBJECT

  public:
    static constexpr int kVisibleEntries = 15;

    explicit TPathBox(QWidget* parent = nullptr);

    QStringList History() const;
    // Replaces the list; the text being typed stays.
    void SetHistory(const QStringList& entries);
    // Puts the path at the front; an empty path adds nothing.
    void AddToHistory(const QString& path);
    // Drops every entry equal to the path (letter case counts).
    void RemoveFromHistory(const QString& path);

  signals:
    // Enter in the box, or an entry picked: the box's text at that moment.
    void PathEntered(const QString& text);
    // A path was added to the list or dropped from it (not by SetHistory).
    void HistoryChanged(const QStringList& entries);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tavlo
