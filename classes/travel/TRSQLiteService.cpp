/*
 * Deletes checklist records together with whatever hangs under them, and exports the store as
 * nested JSON. Both follow the links by value: a task repeats its list's inventory_id, and a thing
 * its task's plan_id. The deletes of lists and tasks work from the lowest level up inside one
 * transaction, whose outcome is the result. The export reads each table once and does the matching
 * in memory.
 */
#include "classes/travel/TRSQLiteService.h"

#include <nlohmann/json.hpp>

#include "classes/common/StringUtil.h"

bool TRSQLiteService::deleteTableItem(const TROrderInfo& order) {
    return inTransaction([&] {
        std::vector<int> plans;
        // The plan ids have to be collected while the task rows still exist, since the things are
        // found through them. With tasks 7 and 9 in the list, plans is {7, 9}. The results of the
        // deletes are not looked at here, because inTransaction() itself notices a failed call.
        for (const auto& t : inquireTableTask(order.inventory_id)) plans.push_back(t->plan_id);
        TRSQLiteOperate::deleteTable(TRSQLiteOperate::kTableThing, "plan_id", plans);
        TRSQLiteOperate::deleteTable(TRSQLiteOperate::kTableTask, "inventory_id", {order.inventory_id});
        TRSQLiteOperate::deleteTable(TRSQLiteOperate::kTableOrder, "inventory_id", {order.inventory_id});
    });
}

bool TRSQLiteService::deleteTableItem(const TRTaskInfo& task) {
    return inTransaction([&] {
        TRSQLiteOperate::deleteTable(TRSQLiteOperate::kTableThing, "plan_id", {task.plan_id});
        TRSQLiteOperate::deleteTable(TRSQLiteOperate::kTableTask, "plan_id", {task.plan_id});
    });
}

// Nothing hangs under a thing, so one delete by its row ID is enough and no transaction is opened.
bool TRSQLiteService::deleteTableItem(const TRThingInfo& thing) {
    return TRSQLiteOperate::deleteTable(TRSQLiteOperate::kTableThing, "ID", {thing.ID});
}

std::string TRSQLiteService::jsonSerialize() {
    // A table that cannot be read counts as empty, so without lists the text is "[]".
    const auto orders = inquireTable(TRSQLiteOperate::kTableOrder).orders;
    const auto tasks = inquireTable(TRSQLiteOperate::kTableTask).tasks;
    const auto things = inquireTable(TRSQLiteOperate::kTableThing).things;
    // Texts are written for every record, an absent one as the empty text, whereas user_id is left
    // out when absent.
    auto text = [](const std::optional<std::string>& s) { return StringUtil::convertEmpty(s.value_or("")); };
    nlohmann::json out = nlohmann::json::array();
    for (const auto& o : orders) {
        nlohmann::json list = {{"inventory_id", o->inventory_id},
                               {"syn_status", o->syn_status},
                               {"is_preinstall", o->is_preinstall ? 1 : 0},
                               {"inventory_name", text(o->inventory_name)},
                               {"depart_city", text(o->depart_city)},
                               {"dest_city", text(o->dest_city)},
                               {"go_date", text(o->go_date)},
                               {"last_syn_date", text(o->last_syn_date)}};
        if (o->user_id) list["user_id"] = *o->user_id;
        nlohmann::json arrayTask = nlohmann::json::array();
        for (const auto& t : tasks) {
            // A task whose inventory_id matches no list is not exported, nor is a thing without
            // its task.
            if (t->inventory_id != o->inventory_id) continue;
            nlohmann::json task = {{"plan_id", t->plan_id},
                                   {"inventory_id", t->inventory_id},
                                   {"items", t->items},
                                   {"plan_name", text(t->plan_name)}};
            if (t->user_id) task["user_id"] = *t->user_id;
            nlohmann::json arrayThing = nlohmann::json::array();
            for (const auto& th : things) {
                if (th->plan_id != t->plan_id) continue;
                nlohmann::json thing = {{"plan_id", th->plan_id},
                                        {"remind_status", th->remind_status ? 1 : 0},
                                        {"finish_status", th->finish_status ? 1 : 0},
                                        {"item_name", text(th->item_name)},
                                        {"remind_date", text(th->remind_date)},
                                        {"before_date", text(th->before_date)}};
                if (th->user_id) thing["user_id"] = *th->user_id;
                arrayThing.push_back(std::move(thing));
            }
            task["arrayThingInfo"] = std::move(arrayThing);
            arrayTask.push_back(std::move(task));
        }
        list["arrayTask"] = std::move(arrayTask);
        out.push_back(std::move(list));
    }
    return out.dump();
}
