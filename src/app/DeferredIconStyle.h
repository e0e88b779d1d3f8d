#pragma once

#include <QProxyStyle>

namespace vb {

// The program's style: the desktop's own, except that the pictures of the
// menu bar's overflow button are read only when the button is first drawn.
// The button shows only when the window is too narrow for all its menus, and
// reading its picture at start-up would load every image-format plugin before
// the main window can appear.
class DeferredIconStyle : public QProxyStyle {
public:
    // Without a base, the style named by -style or else the desktop's; takes
    // ownership of `base`.
    explicit DeferredIconStyle(QStyle* base = nullptr);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace vb
