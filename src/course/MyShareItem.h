#pragma once

#include <functional>

#include "ui/BaseCsbNode.h"

// One downloaded course in the works list: its number, catalogue name and picture; its button
// opens the course's card in the older share editor.
class MyShareItem : public BaseCsbNode {
public:
    static constexpr const char* kLayout = "res/csb/course/shareItem.csb";

    static MyShareItem* create(int courseId, std::function<void()> callback);

    void initUI() override;
    void initData() override;
    void initClick() override;

    virtual std::function<void()> getCallBack() const { return callBack; }
    virtual void setCallBack(std::function<void()> callback) { callBack = std::move(callback); }
    virtual int getCourseId() const { return courseId; }
    virtual void setCourseId(int id) { courseId = id; }

private:
    void open();

    std::function<void()> callBack;
    int courseId = 0;
    engine::Node* name = nullptr;
    engine::Node* num = nullptr;
    engine::Node* btn = nullptr;
    engine::Node* icon = nullptr;
};
