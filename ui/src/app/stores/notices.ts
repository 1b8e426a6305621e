// The red and green banners of the apps page.
import { createSignal, type Accessor, type Setter } from "solid-js";

export interface NoticesStore {
  error_message: Accessor<string | undefined>;
  set_error_message: Setter<string | undefined>;
  success_message: Accessor<string | undefined>;
  set_success_message: Setter<string | undefined>;
}

export function create_notices_store(): NoticesStore {
  const [error_message, set_error_message] = createSignal<string | undefined>(undefined);
  const [success_message, set_success_message] = createSignal<string | undefined>(undefined);
  return { error_message, set_error_message, success_message, set_success_message };
}
