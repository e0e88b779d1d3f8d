#include "students/StudentWidgets.h"

#include "app/AppContext.h"
#include "app/AppState.h"
#include "app/Platform.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace vb {

namespace {

class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(QLineEdit* box, std::function<void()> pressed)
        : QObject(box), pressed_(std::move(pressed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                pressed_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> pressed_;
};

} // namespace

bool LoadNameList(AppContext& ctx, QListWidget* list) {
    QStringList names;
    ctx.platform.setBusy(true);
    const QString error = ReadStudentNames(ctx.platform.files(), ctx.state.DataFolder, names);
    ctx.platform.setBusy(false);
    if (!error.isEmpty()) {
        ctx.platform.messageBox(error, QStringLiteral("Student Names"), MsgIcon::Critical,
                                MsgButtons::Ok);
        return false;
    }
    list->clear();
    for (const QString& name : names)
        AddSorted(list, name);
    return true;
}

void OnEnter(QLineEdit* box, std::function<void()> pressed) {
    box->installEventFilter(new EnterKeyFilter(box, std::move(pressed)));
}

TypedName CheckTypedName(AppContext& ctx, QListWidget* list, QLineEdit* box) {
    const QString typed = box->text();
    if (typed.size() < 2 || typed.trimmed().isEmpty())
        return TypedName::Ignored;
    const int duplicate = FindDuplicateName(ListTexts(list), typed);
    if (duplicate >= 0) {
        ctx.platform.messageBox(QStringLiteral("Your name has already been added"),
                                QStringLiteral("Duplicate Name"), MsgIcon::Information,
                                MsgButtons::Ok);
        list->setCurrentRow(duplicate);
        return TypedName::Duplicate;
    }
    const QString refusal = NameRefusal(typed);
    if (!refusal.isEmpty()) {
        ctx.platform.messageBox(refusal, QStringLiteral("Name Not Accepted"), MsgIcon::Exclamation,
                                MsgButtons::Ok);
        box->setFocus();
        return TypedName::Refused;
    }
    return TypedName::Accepted;
}

} // namespace vb
