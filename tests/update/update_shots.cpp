// Renders the update notice and the download dialog's two pages into PNG
// files for a visual check. Usage: update_shots <output folder>
#include "ui_UpdateDialog.h"
#include "update/UpdateDialog.h"
#include "update/UpdateboxDialog.h"

#include "ShotSupport.h"

#include <QApplication>

using namespace testsupport;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    prepareShotTool(argc, argv);

    qob::UpdateboxDialog notice;
    notice.setVersionInfo(
        "V1.5.5", "V1.5.6",
        "1. 新增周期卡购买入口\n2. 优化排队速度，减少等待时间\n3. 修复部分游戏启动失败的问题");
    shootWindow(&notice, "updatebox");
    notice.setVersionInfo("V1.5.5", "V1.6.0", QString("修复已知问题，提升连接稳定性。").repeated(12));
    shootWindow(&notice, "updatebox_long");

    qob::UpdateDialog download;
    download.setDownloadProgress(3 * 1024 * 1024, 8 * 1024 * 1024);
    shootWindow(&download, "update_downloading");
    download.ui->stackedWidget->setCurrentIndex(0);
    shootWindow(&download, "update_done");
    return 0;
}
