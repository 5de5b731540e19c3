// SPDX-License-Identifier: MIT
#include "ui/dialogs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPainter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/exam_rules.h"
#include "ui/combo_box.h"
#include "ui/error_guard.h"
#include "ui/fonts.h"
#include "ui/layout.h"
#include "ui/main_window.h"

namespace zuvo {
namespace {

QLabel* caption(QWidget* parent, const char* name, const char* text, int x, int y) {
    auto* label = placeAt<QLabel>(parent, name, x, y);
    label->setText(QString::fromUtf8(text));
    label->adjustSize();
    return label;
}

QPushButton* button(QWidget* parent, const char* name, const char* text, int x, int y, int w, int h) {
    auto* widget = place<QPushButton>(parent, name, x, y, w, h);
    widget->setText(QString::fromUtf8(text));
    // No button of these dialogs answers Enter by itself.
    widget->setAutoDefault(false);
    return widget;
}

void fixedDialog(QDialog* dialog, const char* name, const char* title, int width, int height) {
    dialog->setObjectName(name);
    dialog->setWindowTitle(QString::fromUtf8(title));
    dialog->setFixedSize(width, height);
    dialog->setFont(designFont("MS Sans Serif"));
}

// An edit box whose text belongs to the model as it is typed.
void bindText(QLineEdit* edit, Control& model) {
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [&model](const QString& text) { model.caption = text.toStdString(); });
}

}  // namespace

FormDialog::FormDialog(MainWindow& main, QtPlatform& platform) : QDialog(&main), main_(main), platform_(platform) {}

template <class Handler>
void FormDialog::handle(Handler&& handler) {
    runGuarded(platform_, std::forward<Handler>(handler));
    main_.sync();
    sync();
}

SettingDialog::SettingDialog(MainWindow& main, QtPlatform& platform, const std::string& folder)
    : FormDialog(main, platform), logic_(main.logic().form, folder) {
    fixedDialog(this, "frmSetting", "frmSetting", 260, 130);
    auto* group = place<QGroupBox>(this, "groSetting", 12, 8, 236, 70);
    group->setTitle(QStringLiteral("自动设置"));
    edtInterval = place<QLineEdit>(group, "edtInterval", 16, 30, 60, 21);
    edtInterval->setText(QString::fromUtf8(kDefaultInterval));
    bindText(edtInterval, logic_.form.edtInterval);
    caption(group, "Label1", "秒", 82, 34);
    QPushButton* apply = button(group, "BitBtn1", "设置", 140, 27, 75, 27);
    QPushButton* close = button(this, "BitBtn2", "关闭", 173, 92, 75, 27);
    connect(apply, &QPushButton::clicked, this, [this] { handle([this] { logic_.BitBtn1Click(); }); });
    connect(close, &QPushButton::clicked, this, [this] { handle([this] { logic_.BitBtn2Click(); }); });
    handle([this] { logic_.FormCreate(); });
}

void SettingDialog::sync() {
    if (edtInterval->text() != QString::fromStdString(logic_.form.edtInterval.caption)) {
        edtInterval->setText(QString::fromStdString(logic_.form.edtInterval.caption));
    }
    if (!logic_.form.visible && isVisible()) hide();
}

WordManagerDialog::WordManagerDialog(QWidget* parent, DataModule& data, QtPlatform& platform)
    : QDialog(parent), platform_(platform), logic_(data, platform) {
    fixedDialog(this, "frmWordManager", "frmWordManager", 652, 341);
    QLabel* title = caption(this, "Label1", "单词管理", 16, 10);
    title->setFont(designFont("MS Sans Serif", 16));
    title->adjustSize();
    auto* add = place<QGroupBox>(this, "GroupBox1", 16, 36, 620, 56);
    add->setTitle(QStringLiteral("增加"));
    caption(add, "Label2", "单词", 12, 26);
    bindText(place<QLineEdit>(add, "edtWord", 44, 22, 121, 21), logic_.form.edtWord);
    caption(add, "Label3", "含义:", 180, 26);
    bindText(place<QLineEdit>(add, "edtMean", 216, 22, 357, 21), logic_.form.edtMean);
    auto* grid = place<QGroupBox>(this, "GroupBox2", 16, 98, 620, 200);
    grid->setTitle(QStringLiteral("GroupBox2"));
    place<QTableWidget>(grid, "DBGrid1", 3, 18, 614, 177);
    QPushButton* addButton = button(this, "BitBtn1", "增加", 480, 306, 75, 27);
    QPushButton* close = button(this, "BitBtn2", "关闭", 561, 306, 75, 27);
    connect(addButton, &QPushButton::clicked, this, [this] { handle([this] { logic_.BitBtn1Click(); }); });
    connect(close, &QPushButton::clicked, this, [this] { handle([this] { logic_.BitBtn2Click(); }); });
}

template <class Handler>
void WordManagerDialog::handle(Handler&& handler) {
    runGuarded(platform_, std::forward<Handler>(handler));
    if (!logic_.form.visible && isVisible()) hide();
}

SelTmDialog::SelTmDialog(MainWindow& main, QtPlatform& platform)
    : FormDialog(main, platform), logic_(main.logic().selTm) {
    fixedDialog(this, "frmSelTm", "", 291, 134);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    setWindowModality(Qt::ApplicationModal);
    auto* heading = place<QWidget>(this, "Panel1", 0, 0, 292, 42);
    heading->setBackgroundRole(QPalette::Base);
    heading->setAutoFillBackground(true);
    QLabel* label = caption(heading, "Label1", "类型选择", 32, 15);
    label->setMinimumWidth(100);
    ComboBoxEx1 = dropDownList(this, "ComboBoxEx1", 32, 57, 249, 22);
    connect(ComboBoxEx1, &QComboBox::currentIndexChanged, this,
            [this](int index) { logic_.form.ComboBoxEx1.itemIndex = index; });
    QPushButton* ok = button(this, "BitBtn3", "确定", 148, 94, 61, 25);
    QPushButton* cancel = button(this, "BitBtn1", "取消", 220, 94, 61, 25);
    connect(ok, &QPushButton::clicked, this, [this] { handle([this] { logic_.BitBtn3Click(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { handle([this] { logic_.BitBtn1Click(); }); });
    // The set-ups' own buttons: clicked by the code, never seen.
    const std::pair<const char*, const char*> hidden[] = {
        {"BtnSx", "顺序"}, {"BtnLx", "乱序"}, {"BtnFl", "分类"}, {"BtnKs", "考试"}, {"BtnZd", "重点"}};
    for (int i = 0; i < 5; ++i) button(this, hidden[i].first, hidden[i].second, 2 + 10 * i, 124, 8, 8)->hide();
    setTabOrder(ComboBoxEx1, cancel);
    setTabOrder(cancel, ok);
    logic_.runModal = [this] {
        sync();
        centreOnScreen(this);
        exec();
        logic_.form.visible = false;
    };
}

SelTmDialog::~SelTmDialog() { logic_.runModal = nullptr; }

void SelTmDialog::sync() {
    mirror(ComboBoxEx1, logic_.form.ComboBoxEx1);
    if (!logic_.form.visible && isVisible()) done(QDialog::Rejected);
}

void SelTmDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return event->accept();
    QDialog::keyPressEvent(event);
}

void SelTmDialog::reject() {
    handle([this] { logic_.BitBtn1Click(); });
}

CategoryChart::CategoryChart(QWidget* parent) : QWidget(parent) {
    setObjectName("pbChart");
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void CategoryChart::setCategories(std::vector<CategoryPractice> categories) {
    categories_ = std::move(categories);
    update();
}

void CategoryChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());
    const int rows = std::max<int>(1, static_cast<int>(categories_.size()));
    const int rowHeight = std::min(30, (height() - 8) / rows);
    const int nameWidth = 210;
    const int figureWidth = 130;
    const int barLeft = 8 + nameWidth + 6;
    const int barWidth = width() - barLeft - figureWidth - 8;
    // The pass mark as a line across every bar: a category left of it is one to practise.
    const int passX = barLeft + barWidth * exam::kPassMark / 100;
    for (int i = 0; i < static_cast<int>(categories_.size()); ++i) {
        const CategoryPractice& c = categories_[static_cast<size_t>(i)];
        const int top = 4 + i * rowHeight;
        const QRect nameRect(8, top, nameWidth, rowHeight);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft,
                         metrics.elidedText(QString::fromStdString(c.name), Qt::ElideRight, nameWidth));
        const QRect track(barLeft, top + rowHeight / 4, barWidth, rowHeight / 2);
        painter.fillRect(track, QColor(0xE6, 0xE6, 0xE6));
        const int accuracy = accuracyPercent(c.right, c.answered);
        QString figure;
        if (accuracy < 0) {
            figure = QStringLiteral("未练（%1 题）").arg(c.questions);
        } else {
            const QColor fill = accuracy >= exam::kPassMark ? QColor(0x3C, 0x9A, 0x4A) : QColor(0xE0, 0x7B, 0x1F);
            painter.fillRect(QRect(track.left(), track.top(), barWidth * accuracy / 100, track.height()), fill);
            figure = QStringLiteral("%1%（已练 %2/%3）").arg(accuracy).arg(c.practised).arg(c.questions);
        }
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRect(barLeft + barWidth + 6, top, figureWidth, rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                         figure);
    }
    painter.setPen(QPen(QColor(0xB0, 0x20, 0x20), 1, Qt::DashLine));
    painter.drawLine(passX, 2, passX, 4 + rows * rowHeight);
}

RecordDialog::RecordDialog(MainWindow& main, QtPlatform& platform)
    : FormDialog(main, platform), form_(main.logic().recordForm) {
    fixedDialog(this, "frmRecord", "学习记录", 640, 470);
    setWindowModality(Qt::ApplicationModal);
    lbExams = caption(this, "lbExams", "模拟考试记录（最近的在前）", 12, 10);
    sgExams = place<QTableWidget>(this, "sgExams", 12, 30, 616, 170);
    sgExams->setColumnCount(5);
    sgExams->setHorizontalHeaderLabels(
        {QStringLiteral("时间"), QStringLiteral("类型"), QStringLiteral("成绩"), QStringLiteral("用时"),
         QStringLiteral("结果")});
    sgExams->verticalHeader()->hide();
    sgExams->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgExams->setSelectionMode(QAbstractItemView::NoSelection);
    sgExams->setColumnWidth(0, 190);
    sgExams->setColumnWidth(1, 90);
    sgExams->setColumnWidth(2, 90);
    sgExams->setColumnWidth(3, 110);
    sgExams->horizontalHeader()->setStretchLastSection(true);
    lbCategories = placeAt<QLabel>(this, "lbCategories", 12, 210);
    lbCategories->resize(616, 16);
    pbChart = new CategoryChart(this);
    pbChart->setGeometry(12, 230, 616, 190);
    QPushButton* clear = button(this, "BtnClear", "清除记录", 12, 432, 90, 27);
    QPushButton* close = button(this, "BtnClose", "关闭", 538, 432, 90, 27);
    connect(clear, &QPushButton::clicked, this, [this, &main] { handle([&main] { main.logic().BtnClearRecordClick(); }); });
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
}

void RecordDialog::showModal() {
    sync();
    centreOnScreen(this);
    exec();
    form_.visible = false;
}

void RecordDialog::sync() {
    const std::vector<ExamRecord>& exams = form_.history.newest;
    QString heading = QStringLiteral("模拟考试记录（最近的在前）");
    if (form_.history.olderCount > 0) {
        heading += QStringLiteral("，更早的 %1 次未列出，平均 %2 分")
                       .arg(form_.history.olderCount)
                       .arg(form_.history.olderAverage, 0, 'f', 1);
    }
    lbExams->setText(heading);
    lbExams->adjustSize();
    sgExams->setRowCount(static_cast<int>(exams.size()));
    for (int row = 0; row < static_cast<int>(exams.size()); ++row) {
        const ExamRecord& e = exams[static_cast<size_t>(row)];
        const QString cells[] = {QString::fromStdString(e.when), QString::fromStdString(e.typeCode),
                                 QStringLiteral("%1 分").arg(e.score),
                                 QStringLiteral("%1:%2").arg(e.seconds / 60, 2, 10, QChar('0')).arg(e.seconds % 60, 2, 10, QChar('0')),
                                 e.score >= exam::kPassMark ? QStringLiteral("合格") : QStringLiteral("不合格")};
        for (int column = 0; column < 5; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            sgExams->setItem(row, column, item);
        }
    }
    lbCategories->setText(QStringLiteral("%1 %2 各分类练习正确率（最弱的在前，虚线为合格线 %3%），从未练过 %4 题")
                              .arg(QString::fromStdString(form_.typeCode), QString::fromStdString(form_.typeName))
                              .arg(exam::kPassMark)
                              .arg(form_.neverPractised));
    pbChart->setCategories(form_.categories);
}

}  // namespace zuvo
