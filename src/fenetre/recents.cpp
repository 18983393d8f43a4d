/*
 * Records plannings in GTK's recent-files list and reads them back, converting between file paths
 * and the URIs the list stores. Recording tags an entry with TYPE_PLANNING; listing accepts that
 * type or the file name's ending.
 */
#include "recents.hpp"

#include "gobjet.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <string_view>
#include <utility>

namespace tessel {
namespace {

constexpr const char* TYPE_PLANNING = "application/x-tessel";

// A planning by its type, or by its name when another program recorded it
// with a type of its own (application/json, text/plain).
bool estPlanning(GtkRecentInfo* info) {
  const char* type = gtk_recent_info_get_mime_type(info);
  if (type != nullptr && std::string_view(type) == TYPE_PLANNING) return true;
  const std::string_view adresse = gtk_recent_info_get_uri(info);
  return adresse.size() > 7 && g_ascii_strncasecmp(adresse.data() + adresse.size() - 7, ".tessel", 7) == 0;
}

}  // namespace

void retenirPlanningRecent(const std::filesystem::path& planning) {
  const Chaine adresse(g_filename_to_uri(planning.c_str(), nullptr, nullptr));
  // A relative path has no file URI and is not recorded.
  if (!adresse) return;
  GtkRecentData donnees{};
  donnees.mime_type = const_cast<char*>(TYPE_PLANNING);
  donnees.app_name = const_cast<char*>(g_get_application_name());
  donnees.app_exec = const_cast<char*>("tessel %u");
  gtk_recent_manager_add_full(gtk_recent_manager_get_default(), adresse.get(), &donnees);
}

std::vector<std::filesystem::path> planningsRecentsDuBureau() {
  std::vector<std::pair<time_t, std::filesystem::path>> trouves;
  GList* elements = gtk_recent_manager_get_items(gtk_recent_manager_get_default());
  for (GList* e = elements; e != nullptr; e = e->next) {
    auto* info = static_cast<GtkRecentInfo*>(e->data);
    if (!gtk_recent_info_is_local(info) || !estPlanning(info)) continue;
    const Chaine chemin(g_filename_from_uri(gtk_recent_info_get_uri(info), nullptr, nullptr));
    if (chemin) trouves.emplace_back(gtk_recent_info_get_modified(info), chemin.get());
  }
  // The caller owns the list and its entries; `trouves` holds its own copies of the paths.
  g_list_free_full(elements, reinterpret_cast<GDestroyNotify>(gtk_recent_info_unref));
  // Newest first: times 100, 300, 200 come out as 300, 200, 100, and equal times keep the list's
  // order.
  std::stable_sort(trouves.begin(), trouves.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::filesystem::path> plannings;
  for (auto& [quand, chemin] : trouves) plannings.push_back(std::move(chemin));
  return plannings;
}

}  // namespace tessel
