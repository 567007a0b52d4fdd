/*
 * Fills a white panel with the core's glossary words as plain labels. The constructor builds the
 * fixed frame once: title, note, an empty grid and a hint at the bottom. Each call of show
 * rewrites the three fixed texts, empties the grid and fills it again, with the headings in row 0
 * and the terms below. The labels belong to the widget, while the grid only places them.
 */
#include "desktop/glossary_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QLocale>
#include <QMouseEvent>
#include <QPalette>
#include <QVBoxLayout>

#include "desktop/scene_painter.h"

namespace u235 {

namespace {

// The scene's face at the size a pupil reads from a few metres off a projected screen.
constexpr int kPixels = 18;

// Plain text format keeps Qt from reading a caption that looks like markup as rich text.
QLabel* plainLabel(QWidget* parent, bool bold = false, int pixels = kPixels) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = sceneFontInPixels(Font{});
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QString fromCore(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

GlossaryView::GlossaryView(QWidget* parent) : QWidget(parent) {
    setObjectName(QLatin1String(kGlossaryName));
    // A child widget paints no background of its own by default, so the scene would show through
    // between the labels.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    m_title = plainLabel(this, true, 24);
    m_note = plainLabel(this);
    m_terms = new QGridLayout;
    m_terms->setHorizontalSpacing(32);
    m_terms->setVerticalSpacing(4);
    m_hint = plainLabel(this, false, 14);
    layout->addWidget(m_title);
    layout->addWidget(m_note);
    layout->addSpacing(12);
    layout->addLayout(m_terms);
    layout->addStretch();
    layout->addWidget(m_hint);
    hide();
}

void GlossaryView::show(const Glossary& glossary) {
    m_title->setText(fromCore(glossary.title));
    m_note->setText(fromCore(glossary.note));
    m_hint->setText(fromCore(glossary.hint));
    // Deleting a layout item leaves its widget alive, so the label is deleted too, and first,
    // while the item can still name it.
    while (QLayoutItem* item = m_terms->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The optional second language is dereferenced only where this is 2.
    const int columns = glossary.beside ? 2 : 1;
    const auto cell = [&](int row, int column, const std::string& text, Language language,
                          bool bold) {
        QLabel* label = plainLabel(this, bold);
        label->setText(fromCore(text));
        // A screen reader speaks each column in its own language.
        label->setLocale(QLocale(
            QString::fromUtf8(language.code().data(), static_cast<int>(language.code().size()))));
        m_terms->addWidget(label, row, column);
    };
    cell(0, 0, glossary.germanHeading, glossary.german, true);
    if (columns == 2) {
        cell(0, 1, glossary.besideHeading, *glossary.beside, true);
    }
    for (std::size_t i = 0; i < glossary.entries.size(); ++i) {
        // Entry 0 stands in grid row 1, under the headings.
        const int row = static_cast<int>(i) + 1;
        cell(row, 0, glossary.entries[i].german, glossary.german, false);
        if (columns == 2) {
            cell(row, 1, glossary.entries[i].beside, *glossary.beside, false);
        }
    }
    // Qualified because show(const Glossary&) hides the base class's show().
    QWidget::show();
    raise();
}

void GlossaryView::mousePressEvent(QMouseEvent* event) {
    // An ignored press would go on to the parent window.
    event->accept();
}

// Skips the heading row, so term(0, 1) reads grid row 1, column 1; a cell with no label gives an
// empty string.
QString GlossaryView::term(int row, int column) const {
    const QLayoutItem* item = m_terms->itemAtPosition(row + 1, column);
    const auto* label = item ? qobject_cast<const QLabel*>(item->widget()) : nullptr;
    return label ? label->text() : QString();
}

}  // namespace u235
