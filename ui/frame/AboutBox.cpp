/*
 * Builds the about dialog: a drawn picture beside three stacked labels, the version label filled
 * from TLumoModel::VersionString, and one accepting button below. ProgramPicture draws on a grid
 * of eighths of the requested side, so the tree keeps its shape at any size; the dialog asks for
 * 64 pixels. VersionText reads back the label text set in the constructor.
 */
#include "ui/frame/AboutBox.h"

#include "model/LumoModel.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumo::ui {

QPixmap ProgramPicture(int ASize) {
    QPixmap pix(ASize, ASize);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // With ASize 64, u is 8: the root sits at (32, 12), the middle nodes at (16, 32) and (48, 32),
    // the leaves on y 52, and each circle has radius 6.4.
    const double u = ASize / 8.0;
    const QPointF root(4 * u, 1.5 * u);
    const QPointF mids[] = {{2 * u, 4 * u}, {6 * u, 4 * u}};
    const QPointF leaves[] = {
        {1 * u, 6.5 * u}, {3 * u, 6.5 * u}, {5 * u, 6.5 * u}, {7 * u, 6.5 * u}};
    // The pen is a quarter unit wide but at least one pixel, so small pictures still show their
    // edges.
    p.setPen(QPen(QColor(60, 60, 60), std::max(1.0, u / 4)));
    // Middle node i joins leaves 2i and 2i+1: the left node the first two leaves, the right node
    // the last two.
    for (int i = 0; i < 2; ++i) {
        p.drawLine(root, mids[i]);
        p.drawLine(mids[i], leaves[2 * i]);
        p.drawLine(mids[i], leaves[2 * i + 1]);
    }
    auto node = [&](QPointF c, QColor color) {
        p.setBrush(color);
        p.drawEllipse(c, 0.8 * u, 0.8 * u);
    };
    // Nodes are painted after every edge, so each filled circle hides the line ends beneath it.
    node(root, QColor(200, 40, 40));
    for (const QPointF& c : mids)
        node(c, QColor(230, 150, 30));
    for (const QPointF& c : leaves)
        node(c, QColor(40, 140, 60));
    return pix;
}

TAboutBox::TAboutBox(QWidget* AParent) : QDialog(AParent), FVersionLabel(new QLabel(this)) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("O programu"));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("ProgramIcon"));
    picture->setPixmap(ProgramPicture(64));
    auto* name = new QLabel(QStringLiteral("LUMO"), this);
    name->setObjectName(QStringLiteral("ProductName"));
    QFont big = name->font();
    // The product name is shown at twice the dialog's default point size, in bold.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    name->setFont(big);
    auto* description = new QLabel(QStringLiteral("Program za večparametrsko odločanje"), this);
    description->setObjectName(QStringLiteral("Comments"));
    FVersionLabel->setObjectName(QStringLiteral("Version"));
    FVersionLabel->setText(QStringLiteral("Verzija ") + TLumoModel::VersionString());

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(description);
    texts->addWidget(FVersionLabel);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("V redu"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // The dialog takes the size of its contents and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TAboutBox::VersionText() const {
    return FVersionLabel->text();
}

} // namespace lumo::ui
