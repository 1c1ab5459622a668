/*
 * Edits one setting at a time: the four text boxes and two check boxes make up a
 * SettingsEditorEntries, and each of the five buttons passes that record with its index to
 * RunSettingsButton, then shows what came back. The constructor fills the boxes from
 * LoadFormSettings, and done writes the current entries and the frame's position through
 * SaveFormSettings. ShowSettingsEditor holds a SettingsWriteBatch while the dialog is built and
 * releases it once the window is drawn.
 */
#include "core/SettingsEditorDialog.h"
#include "core/DrawnAndBusy.h"
#include "files/FileErrors.h"
#include "platform/Screen.h"
#include "services/TwipsLayout.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include <optional>

SettingsEditorDialog::SettingsEditorDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(kObjectName);
    setProperty("tag", QString(kObjectName));
    setWindowTitle(QStringLiteral("Application Settings - Marrowfield Series"));
    setModal(true);

    // Box i holds the field at index i of entries(). Row i is placed at 240 + 480·i twips, so the
    // Key Value row sits at 1680.
    const char *const captions[4] = {"Section Name", "Key Name", "Default Value", "Key Value"};
    for (int i = 0; i < 4; ++i) {
        auto *caption = new QLabel(QLatin1String(captions[i]), this);
        PlaceTwips(caption, 1080, 240 + 480 * i, 1320, 285);
        m_texts[size_t(i)] = new QLineEdit(this);
        m_texts[size_t(i)]->setObjectName(QStringLiteral("txtSet(%1)").arg(i));
        PlaceTwips(m_texts[size_t(i)], 2460, 210 + 480 * i, 3840, 315);
        caption->setBuddy(m_texts[size_t(i)]);
    }
    const char *const checkCaptions[2] = {"Use INI File", "Integer Value"};
    for (int i = 0; i < 2; ++i) {
        m_checks[size_t(i)] = new QCheckBox(QLatin1String(checkCaptions[i]), this);
        m_checks[size_t(i)]->setObjectName(QStringLiteral("chkSet(%1)").arg(i));
        PlaceTwips(m_checks[size_t(i)], 2460 + 1800 * i, 2160, 1680, 285);
        // Both boxes call UseIniFile with the first box's state, so ticking Integer Value applies
        // the current INI choice again.
        connect(m_checks[size_t(i)], &QCheckBox::clicked, this, [this] { UseIniFile(m_checks[0]->isChecked()); });
    }
    const char *const buttonCaptions[5] = {"Save", "Get", "Delete", "Get Sections", "Get Keys"};
    for (int i = 0; i < 5; ++i) {
        auto *button = new QPushButton(QLatin1String(buttonCaptions[i]), this);
        button->setObjectName(QStringLiteral("butSet(%1)").arg(i));
        // Enter in a box must not run Save or Delete: no button is the dialog's default.
        button->setAutoDefault(false);
        PlaceTwips(button, 120 + 1260 * i, 2640, 1200, 375);
        // The index is the caption's position: 0 Save, 1 Get, 2 Delete, 3 Get Sections, 4 Get
        // Keys.
        connect(button, &QPushButton::clicked, this, [this, i] { buttonClicked(i); });
    }
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstSections"));
    PlaceTwips(m_list, 120, 3120, 6180, 2160);
    // Any listed name, whether it came from Get Sections or Get Keys, goes into the Section Name
    // box, and the other three boxes are cleared.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_texts[0]->setText(item->text());
        for (int i = 1; i < 4; ++i)
            m_texts[size_t(i)]->clear();
    });

    // A settings file beside a key: the editor's picture.
    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    PlaceTwips(image, 120, 240, 720, 720);
    QPixmap picture(image->size());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(QColor(250, 250, 240));
    const int w = picture.width(), h = picture.height();
    painter.drawRect(w / 8, h / 16, w * 5 / 8, h * 7 / 8);
    // Ruled lines fall at 5, 8, 11 and 14 sixteenths of the height. With h = 48 they sit at y 15,
    // 24, 33 and 42, inside the sheet that runs from 3 to 45.
    for (int line = 1; line <= 4; ++line)
        painter.drawLine(w / 4, h * (2 + 3 * line) / 16, w * 5 / 8, h * (2 + 3 * line) / 16);
    painter.end();
    image->setPixmap(picture);

    setFixedSize(TwipsRect(0, 0, 6420, 5400).size());
    showEntries(LoadFormSettings());
}

SettingsEditorEntries SettingsEditorDialog::entries() const
{
    SettingsEditorEntries e;
    e.section = m_texts[0]->text();
    e.keyName = m_texts[1]->text();
    e.defaultValue = m_texts[2]->text();
    e.keyValue = m_texts[3]->text();
    e.useIniFile = m_checks[0]->isChecked();
    e.integerValue = m_checks[1]->isChecked();
    return e;
}

void SettingsEditorDialog::showEntries(const SettingsEditorEntries &e)
{
    m_texts[0]->setText(e.section);
    m_texts[1]->setText(e.keyName);
    m_texts[2]->setText(e.defaultValue);
    m_texts[3]->setText(e.keyValue);
    m_checks[0]->setChecked(e.useIniFile);
    m_checks[1]->setChecked(e.integerValue);
}

void SettingsEditorDialog::buttonClicked(int index)
{
    // For Get, e.keyValue is read back after the call; for the listing buttons, list is filled by
    // it.
    SettingsEditorEntries e = entries();
    QStringList list;
    {
        // The wait cursor shows only for the two listing buttons when the INI box is off. It is
        // removed when this block ends, before the results are displayed.
        std::optional<WaitCursor> busy;
        if (index >= 3 && !e.useIniFile)
            busy.emplace();
        RunSettingsButton(index, e, &list);
    }
    if (index == 1)
        m_texts[3]->setText(e.keyValue);
    // The listing buttons replace the whole list, so an empty result leaves it empty.
    if (index >= 3) {
        m_list->clear();
        m_list->addItems(list);
    }
}

void SettingsEditorDialog::done(int result)
{
    // frameGeometry includes the window frame. Its top goes through the vertical conversion and
    // its left through the horizontal one, and the top is passed first.
    const QRect frame = frameGeometry();
    SaveFormSettings(entries(), Twips::FromPixelsY(frame.top()), Twips::FromPixelsX(frame.left()));
    QDialog::done(result);
}

bool ShowSettingsEditor()
{
    // Reading its entries stores the defaults of the missing ones: written once the editor is
    // drawn, so that a wait for another program's lock is spent looking at it.
    std::optional<SettingsWriteBatch> batch(std::in_place);
    SettingsEditorDialog window;
    window.show();
    {
        const DrawnAndBusy waiting(&window);
        // Releasing the batch inside this scope makes its writes happen while the drawn window
        // shows as busy.
        batch.reset();
    }
    // If the window was closed during the wait it is no longer visible, and exec is skipped; the
    // function returns true either way.
    if (window.isVisible())
        window.exec();
    return true;
}
