/*
 * Builds the empty views of one announcement page: a bordered white panel with a title, a time
 * label and a read-only text. The texts come from the code that makes the page, through the
 * accessors, which return null until viewDidLoad has run.
 */
#include "classes/shell/news/LatestNewsViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

LatestNewsViewController::LatestNewsViewController() : ui::ViewController("LatestNewsViewController") {}

void LatestNewsViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The views of the page's layout resource.
    contentView_ = std::make_shared<ui::View>(ui::Rect(10, 10, 300, 400));
    contentView_->setBackgroundColor(ui::Color::white());
    view()->addSubview(contentView_);
    // Positions are relative to the panel: title 10 to 34, time 38 to 56, text 62 to 382 of its
    // 400 points.
    newsTitle_ = std::make_shared<ui::Label>(ui::Rect(10, 10, 280, 24));
    newsTitle_->setFont(ui::Font::boldSystem(16));
    // Zero means no line limit.
    newsTitle_->setNumberOfLines(0);
    contentView_->addSubview(newsTitle_);
    releaseTime_ = std::make_shared<ui::Label>(ui::Rect(10, 38, 280, 18));
    releaseTime_->setFont(ui::Font::system(12));
    releaseTime_->setTextColor(ui::Color::rgb(136, 136, 136));
    contentView_->addSubview(releaseTime_);
    news_ = std::make_shared<ui::TextView>(ui::Rect(10, 62, 280, 320));
    news_->setEditable(false);
    contentView_->addSubview(news_);

    news_->setTextColor(ui::Color::rgb(68, 68, 68));
    news_->setFont(ui::Font::system(14));
    news_->setBackgroundColor(ui::Color::white());
    news_->setShowsHorizontalScrollIndicator(false);
    news_->setShowsVerticalScrollIndicator(false);
    contentView_->layer().setBorderWidth(1);
    contentView_->layer().setBorderColor(ui::Color::rgb(216, 220, 220));
}
