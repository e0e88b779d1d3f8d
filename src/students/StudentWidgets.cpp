#include "students/StudentWidgets.h"

#include "base/AppContext.h"
#include "base/AppState.h"
#include "base/Platform.h"

#include <QLineEdit>

namespace vb {

bool LoadNameList(AppContext& ctx, QListWidget* list) {
    ctx.platform.setBusy(true);
    const Result<QStringList> names =
        ReadStudentNames(ctx.platform.files(), ctx.state.Program.DataFolder);
    ctx.platform.setBusy(false);
    if (!names) {
        ctx.platform.messageBox(names.error(), QStringLiteral("Student Names"), MsgIcon::Critical,
                                MsgButtons::Ok);
        return false;
    }
    list->clear();
    for (const QString& name : *names)
        AddSorted(list, name);
    return true;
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
    if (const Status storable = CheckStudentName(typed); !storable) {
        ctx.platform.messageBox(storable.error(), QStringLiteral("Name Not Accepted"),
                                MsgIcon::Exclamation, MsgButtons::Ok);
        box->setFocus();
        return TypedName::Refused;
    }
    return TypedName::Accepted;
}

} // namespace vb
