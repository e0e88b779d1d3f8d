#pragma once

#include <QWidget>

class QTextBrowser;

namespace vb {

// The manual's window: the HTML manual shown at a numbered topic. Topic n is
// the anchor "topic-n" of the manual, or the name base/HelpTopics.h gives
// its section.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Loads the manual (again when it changed) and scrolls to the topic.
    // Returns false when the file cannot be read.
    bool showTopic(const QString& helpFile, int topic);

    // The anchor name of a topic.
    static QString anchorOf(int topic);

    QTextBrowser* browser() const { return browser_; }
    int topic() const { return topic_; }

private:
    QTextBrowser* browser_;
    int topic_ = 0;
};

} // namespace vb
