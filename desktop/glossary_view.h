#pragma once

#include <QWidget>

#include "animation/glossary.h"

class QGridLayout;
class QLabel;
class QMouseEvent;

namespace u235 {

/// The object name of the glossary's widget, a direct child of the window.
inline constexpr char kGlossaryName[] = "glossary";

/// The glossary over the scene, as G shows it: a plain two-column list of the core's words, in a
/// child of the window that covers it. It decides nothing: the session opens and closes it and
/// gives its words.
class GlossaryView : public QWidget {
    Q_OBJECT

public:
    explicit GlossaryView(QWidget* parent);

    /// Shows these words, in place of any shown before.
    void show(const Glossary& glossary);

    /// The term in that row (from 0) and column (0 German, 1 beside it), for tests.
    QString term(int row, int column) const;

protected:
    // A click on the glossary stays on it: the captions beneath are covered.
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* m_title = nullptr;
    QLabel* m_note = nullptr;
    QLabel* m_hint = nullptr;
    QGridLayout* m_terms = nullptr;
};

}  // namespace u235
