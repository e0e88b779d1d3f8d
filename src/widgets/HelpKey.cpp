/*
 * Turns a plain F1 press in any widget into a call that shows the help file at a topic number. The
 * number is kept as a dynamic property: SetHelpTopic writes it, HelpTopicOf reads it, and the
 * filter on the application does the lookup for each key press.
 */
#include "widgets/HelpKey.h"

#include "base/AppContext.h"
#include "base/AppState.h"
#include "base/HelpTopics.h"
#include "base/Platform.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace vb {

namespace {

class HelpKeyFilter : public QObject {
public:
    HelpKeyFilter(const AppContext& ctx, QObject* owner) : QObject(owner), ctx_(ctx) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // An application filter sees the events of objects that are not widgets too; this test
        // makes the cast to QWidget below valid.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        const int topic = HelpTopicOf(static_cast<const QWidget*>(watched));
        if (topic <= 0)
            return false;
        ctx_.platform.showHelp(ctx_.state.Program.HelpFile, topic);
        return true;
    }

private:
    AppContext ctx_;
};

} // namespace

void InstallHelpKey(const AppContext& ctx, QObject* owner) {
    QCoreApplication::instance()->installEventFilter(new HelpKeyFilter(ctx, owner));
}

void SetHelpTopic(QWidget* window, int topic) {
    window->setProperty(HelpTopicProperty, topic);
}

int HelpTopicOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // A property never set reads as 0, so the search goes on to the parent.
        const int topic = w->property(HelpTopicProperty).toInt();
        if (topic > 0)
            return topic;
        if (w->isWindow())
            break;
    }
    return 0;
}

} // namespace vb
