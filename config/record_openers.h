#pragma once

// Registers the record and code editors of the configuration with the code picker's 新建,
// 修改 and 删除, and its query windows with the function windows.
void RegisterRecordEditors();
