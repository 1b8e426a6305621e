// The uninstall in progress and the leftover folders it found.
import { createSignal, type Accessor, type Setter } from "solid-js";

export type Leftovers = { app_name: string; paths: string[] };

export interface UninstallStore {
  uninstalling_key: Accessor<string | undefined>;
  set_uninstalling_key: Setter<string | undefined>;
  leftovers: Accessor<Leftovers | undefined>;
  set_leftovers: Setter<Leftovers | undefined>;
}

export function create_uninstall_store(): UninstallStore {
  const [uninstalling_key, set_uninstalling_key] = createSignal<string | undefined>(undefined);
  const [leftovers, set_leftovers] = createSignal<Leftovers | undefined>(undefined);
  return { uninstalling_key, set_uninstalling_key, leftovers, set_leftovers };
}
